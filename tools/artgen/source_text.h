#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/art_error.h"

namespace artgen {

struct SourceLine {
    SourceLocation where;
    std::string text;
};

// Drops a comment: a '#' at the start of the line, or one standing alone after a space
// ("rect 0 0 4 4 #ff0000  # red box" keeps the colour).
std::string stripComment(const std::string& line);

std::vector<std::string> splitWords(const std::string& text);

// Splits a source into its meaningful lines and unrolls loops:
//   for gear in Default GasMask      -> the body once per item, $gear (or ${gear}) replaced
//   for i in 0..5                    -> items 0 1 2 3 4 5 (a range counts down when reversed)
//   for i:dy in 0:0 1:-1             -> several variables per item, split at ':'
//   endfor
// and replaces "$(expression)" with its integer value once the variables are in place.
std::vector<SourceLine> expandSource(std::string_view text, const std::string& fileName);

}  // namespace artgen
