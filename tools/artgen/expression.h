#pragma once
#include <string>

#include "tools/artgen/art_error.h"

namespace artgen {

// Evaluates the small arithmetic that loop variables make handy in sources:
// numbers, + - * / % and parentheses, written without spaces ("2+3*4", "-(1+2)/2").
double evaluate(const std::string& text, const SourceLocation& where);

// The same, rounded to the nearest integer.
int evaluateInt(const std::string& text, const SourceLocation& where);

}  // namespace artgen
