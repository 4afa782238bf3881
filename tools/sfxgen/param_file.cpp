/*
 * Parses the line-based parameter format into sections of raw strings, then hands out typed,
 * range-checked values. Parsing checks only the syntax and records a line number with every entry;
 * meaning is left to the caller that reads the section. A SectionReader notes each key it is asked
 * for, and finish() compares those notes with the entries, so it has to be called after the last
 * read. Errors from both halves go through failAt and share one message format.
 */
#include "tools/sfxgen/param_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sfxgen {
namespace {

// Stripping "\r" lets files with Windows line endings parse the same, since readParamFile opens
// them in binary mode.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// "#" starts a comment at the start of a line or after a space; inside a word it is a sharp (C#4).
std::string_view withoutComment(std::string_view line) {
    // In "note = C#4 # lead" the first "#" follows a letter and stays; the second follows a space
    // and cuts the line there.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    }
    return line;
}

bool isKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), isKeyChar);
}

}  // namespace

void failAt(const std::string& sourceName, int line, const std::string& message) {
    throw SourceError(sourceName + ":" + std::to_string(line) + ": " + message);
}

ParamFile parseParamText(std::string_view text, const std::string& sourceName) {
    ParamFile file;
    file.sourceName = sourceName;
    ParamSection* current = &file.top;
    int lineNumber = 0;
    std::size_t start = 0;
    // The <= gives a last line without a newline its turn, and start = end + 1 then steps past the
    // size and ends the loop. Text ending in a newline yields one more empty line, which is
    // skipped.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        line = withoutComment(line);
        line = trim(line);
        if (line.empty()) continue;

        if (line.front() == '[') {
            // A lone "[" fails here as well, so the line has at least two characters when size() -
            // 2 is computed below.
            if (line.back() != ']') failAt(sourceName, lineNumber, "section header without closing ']'");
            const auto inside = trim(line.substr(1, line.size() - 2));
            const auto space = inside.find_first_of(" \t");
            ParamSection section;
            section.line = lineNumber;
            section.kind = std::string(inside.substr(0, space));
            if (space != std::string_view::npos) section.name = std::string(trim(inside.substr(space)));
            if (!isKey(section.kind)) failAt(sourceName, lineNumber, "section header needs a kind, e.g. [layer]");
            if (!section.name.empty() && !isKey(section.name))
                failAt(sourceName, lineNumber, "section name '" + section.name + "' must be one word");
            file.sections.push_back(std::move(section));
            // push_back may move the whole vector, so the pointer is taken afresh after each
            // header; an older one could dangle.
            current = &file.sections.back();
            continue;
        }

        // Splits at the first of the two signs, so later ones belong to the value: "a = b:c" gives
        // key "a" and value "b:c".
        const auto separator = line.find_first_of("=:");
        if (separator == std::string_view::npos)
            failAt(sourceName, lineNumber, "expected 'key = value', got '" + std::string(line) + "'");
        const auto key = trim(line.substr(0, separator));
        if (!isKey(key)) failAt(sourceName, lineNumber, "bad key '" + std::string(key) + "'");
        // Repeated keys and empty values are stored as they are; SectionReader decides whether
        // they are allowed.
        current->entries.push_back({std::string(key), std::string(trim(line.substr(separator + 1))), lineNumber});
    }
    return file;
}

ParamFile readParamFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path + ": cannot open");
    std::ostringstream content;
    content << in.rdbuf();
    return parseParamText(content.str(), path);
}

// Keeps a reference to the section, which must outlive the reader and stay unchanged while
// pointers from all() are in use.
SectionReader::SectionReader(const ParamSection& section, std::string sourceName)
    : _section(section), _sourceName(std::move(sourceName)) {}

// Does not mark the key as used, so a key that is tested but never read is still rejected by
// finish().
bool SectionReader::has(const std::string& key) const {
    return std::any_of(_section.entries.begin(), _section.entries.end(),
                       [&](const ParamEntry& e) { return e.key == key; });
}

// Falls back to the section header's line when the key is absent.
int SectionReader::lineOf(const std::string& key) const {
    for (const auto& entry : _section.entries)
        if (entry.key == key) return entry.line;
    return _section.line;
}

// Notes the key even if it is absent, and returns the first match; a second one is reported later
// by finish().
const ParamEntry* SectionReader::single(const std::string& key) {
    _used.push_back(key);
    _singles.push_back(key);
    for (const auto& entry : _section.entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

double SectionReader::number(const std::string& key, double fallback, double minimum, double maximum) {
    const ParamEntry* entry = single(key);
    if (!entry) return fallback;
    const std::string& text = entry->value;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The end test rejects trailing text such as "12abc". An empty value would pass that test as
    // 0, and "nan" would pass both range comparisons below, so each has its own check.
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value))
        failAt(_sourceName, entry->line, "'" + key + "' must be a number, got '" + text + "'");
    // Both limits are allowed values. A fallback has already been returned above and is not
    // checked against them.
    if (value < minimum || value > maximum) {
        std::ostringstream message;
        message << "'" << key << "' = " << text << " is outside " << minimum << " .. " << maximum;
        failAt(_sourceName, entry->line, message.str());
    }
    return value;
}

std::string SectionReader::word(const std::string& key, const std::string& fallback) {
    const ParamEntry* entry = single(key);
    if (!entry) return fallback;
    if (entry->value.empty()) failAt(_sourceName, entry->line, "'" + key + "' has no value");
    return entry->value;
}

bool SectionReader::flag(const std::string& key, bool fallback) {
    const ParamEntry* entry = single(key);
    if (!entry) return fallback;
    if (entry->value == "true" || entry->value == "yes") return true;
    if (entry->value == "false" || entry->value == "no") return false;
    failAt(_sourceName, entry->line, "'" + key + "' must be true or false, got '" + entry->value + "'");
}

// Leaves the key out of _singles, which is what permits repeats for keys read this way.
std::vector<const ParamEntry*> SectionReader::all(const std::string& key) {
    _used.push_back(key);
    std::vector<const ParamEntry*> found;
    for (const auto& entry : _section.entries)
        if (entry.key == key) found.push_back(&entry);
    return found;
}

void SectionReader::finish() const {
    for (const auto& entry : _section.entries) {
        if (std::find(_used.begin(), _used.end(), entry.key) == _used.end())
            failAt(_sourceName, entry.line, "unknown key '" + entry.key + "'");
    }
    for (const auto& key : _singles) {
        int seen = 0;
        for (const auto& entry : _section.entries) {
            // Stops at the second occurrence, so the message points at the repeat and not at the
            // first setting.
            if (entry.key == key && ++seen == 2) failAt(_sourceName, entry.line, "'" + key + "' is set twice");
        }
    }
}

}  // namespace sfxgen
