#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tools/artgen/art_error.h"
#include "tools/artgen/image.h"

namespace artgen {

// The game's one palette: each entry is a grid character, a name and a colour.
// Lines read "<char> <name> #rrggbb[aa]"; a line without the character names a colour that
// drawings can use but grids cannot. '#' starts a comment.
class Palette {
public:
    static Palette parse(std::string_view text, const std::string& fileName);

    void add(char symbol, const std::string& name, Rgba colour, const SourceLocation& where = {});
    void addNamed(const std::string& name, Rgba colour, const SourceLocation& where = {});

    std::optional<Rgba> bySymbol(char symbol) const;
    std::optional<Rgba> byName(const std::string& name) const;
    std::optional<char> symbolOf(const std::string& name) const;

    // A colour written in a source: one palette character, a palette name or "#rrggbb[aa]".
    Rgba resolve(const std::string& token, const SourceLocation& where) const;

    std::size_t size() const { return _byName.size(); }

private:
    std::map<char, Rgba> _bySymbol;
    std::map<std::string, Rgba> _byName;
    std::map<std::string, char> _symbolByName;
};

// "#rrggbb" or "#rrggbbaa"; none when the text is not such a colour.
std::optional<Rgba> parseHexColour(std::string_view text);

}  // namespace artgen
