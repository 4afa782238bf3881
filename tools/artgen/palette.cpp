/*
 * Reads palette text into lookup tables and answers colour questions from them. Palette::parse
 * goes line by line and hands entries with a grid character to add and the others to addNamed.
 * Since add goes through addNamed too, every entry is in the name table and only some are in the
 * two symbol tables. The limits on names set there let resolve tell a symbol, a hex colour and a
 * name apart by their shape. Bad input throws an ArtError with its location.
 */
#include "tools/artgen/palette.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "tools/artgen/source_text.h"

namespace artgen {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Rgba> parseHexColour(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the short form without an alpha pair is opaque.
    int values[4] = {0, 0, 0, 255};
    // i steps over the digit pairs and i / 2 is the channel: i = 4 reads characters 5 and 6 into
    // values[2], the blue. The allowed lengths, 7 and 9, leave no half pair at the end.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text[i + 1]);
        const int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        values[i / 2] = hi * 16 + lo;
    }
    return Rgba{static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
                static_cast<std::uint8_t>(values[2]), static_cast<std::uint8_t>(values[3])};
}

Palette Palette::parse(std::string_view text, const std::string& fileName) {
    Palette palette;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const SourceLocation where{fileName, lineNo};
        // The '#' of a colour survives, because in mid-line stripComment cuts only at a '#' with
        // space on both sides or at the line's end: "sky #80c0ff # day" loses just " day" and its
        // '#'.
        std::istringstream words(stripComment(line));
        std::vector<std::string> fields;
        for (std::string field; words >> field;) fields.push_back(field);
        if (fields.empty()) continue;
        if (fields.size() != 2 && fields.size() != 3)
            throw ArtError(where, "a palette line reads '[<char>] <name> #rrggbb[aa]'");
        const std::string& colour = fields.back();
        const auto rgba = parseHexColour(colour);
        if (!rgba) throw ArtError(where, "'" + colour + "' is not a #rrggbb or #rrggbbaa colour");
        if (fields.size() == 2) {
            palette.addNamed(fields[0], *rgba, where);
            continue;
        }
        if (fields[0].size() != 1) throw ArtError(where, "palette symbol '" + fields[0] + "' must be one character");
        palette.add(fields[0][0], fields[1], *rgba, where);
    }
    return palette;
}

void Palette::add(char symbol, const std::string& name, Rgba colour, const SourceLocation& where) {
    // '#' can start a comment or a hex colour and '$' starts a variable in expandSource, so
    // neither can serve as a symbol.
    if (symbol == '#' || symbol == '$' || std::isspace(static_cast<unsigned char>(symbol)) || !std::isprint(static_cast<unsigned char>(symbol)))
        throw ArtError(where, std::string("'") + symbol + "' cannot be a palette symbol");
    if (_bySymbol.count(symbol)) throw ArtError(where, std::string("palette symbol '") + symbol + "' is used twice");
    // Runs before the symbol tables are touched, so a refused name leaves no half-made entry
    // behind.
    addNamed(name, colour, where);
    _bySymbol[symbol] = colour;
    _symbolByName[name] = symbol;
}

void Palette::addNamed(const std::string& name, Rgba colour, const SourceLocation& where) {
    // resolve takes any single character for a symbol, so a shorter name could never be found
    // through it.
    if (name.size() < 2) throw ArtError(where, "palette name '" + name + "' must be at least two characters");
    // For the same reason: resolve reads a longer token with a leading '#' as a hex colour.
    if (name[0] == '#') throw ArtError(where, "palette name '" + name + "' cannot start with '#'");
    if (_byName.count(name)) throw ArtError(where, "palette name '" + name + "' is used twice");
    _byName[name] = colour;
}

std::optional<Rgba> Palette::bySymbol(char symbol) const {
    const auto it = _bySymbol.find(symbol);
    if (it == _bySymbol.end()) return std::nullopt;
    return it->second;
}

std::optional<Rgba> Palette::byName(const std::string& name) const {
    const auto it = _byName.find(name);
    if (it == _byName.end()) return std::nullopt;
    return it->second;
}

// None for a name that was added without a symbol, as well as for an unknown one.
std::optional<char> Palette::symbolOf(const std::string& name) const {
    const auto it = _symbolByName.find(name);
    if (it == _symbolByName.end()) return std::nullopt;
    return it->second;
}

// The length is tested first, then the leading '#', and the rest are names. An empty token falls
// through to the name lookup and throws, since no stored name is that short.
Rgba Palette::resolve(const std::string& token, const SourceLocation& where) const {
    if (token.size() == 1) {
        if (const auto colour = bySymbol(token[0])) return *colour;
        throw ArtError(where, "'" + token + "' is not a palette symbol");
    }
    if (!token.empty() && token[0] == '#') {
        if (const auto colour = parseHexColour(token)) return *colour;
        throw ArtError(where, "'" + token + "' is not a #rrggbb or #rrggbbaa colour");
    }
    if (const auto colour = byName(token)) return *colour;
    throw ArtError(where, "'" + token + "' is not a palette colour");
}

}  // namespace artgen
