#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sfxgen {

// A mistake in a sound source file; the message starts with "file:line:".
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ParamEntry {
    std::string key;
    std::string value;
    int line = 0;
};

// "[kind name]" opens a section; the entries before the first header belong to
// the file's top section (kind and name empty).
struct ParamSection {
    std::string kind;
    std::string name;
    int line = 0;
    std::vector<ParamEntry> entries;
};

struct ParamFile {
    std::string sourceName;
    ParamSection top;
    std::vector<ParamSection> sections;
};

// Lines are "key = value" or "key: value"; "#" at the start of a line or after a space starts
// a comment (inside a word it is a sharp, as in C#4); blank lines are ignored.
ParamFile parseParamText(std::string_view text, const std::string& sourceName);
ParamFile readParamFile(const std::string& path);

[[noreturn]] void failAt(const std::string& sourceName, int line, const std::string& message);

// Reads typed values out of one section and rejects keys nobody asked for, so a
// misspelt key is an error instead of a silently ignored setting.
class SectionReader {
public:
    SectionReader(const ParamSection& section, std::string sourceName);

    bool has(const std::string& key) const;
    double number(const std::string& key, double fallback, double minimum, double maximum);
    std::string word(const std::string& key, const std::string& fallback);
    bool flag(const std::string& key, bool fallback);
    // Every entry with this key, in file order (for keys that may repeat).
    std::vector<const ParamEntry*> all(const std::string& key);

    // Throws for the first entry whose key was never read, or for a repeated single key.
    void finish() const;

    const std::string& sourceName() const { return _sourceName; }
    int lineOf(const std::string& key) const;

private:
    const ParamEntry* single(const std::string& key);

    const ParamSection& _section;
    std::string _sourceName;
    std::vector<std::string> _used;
    std::vector<std::string> _singles;
};

}  // namespace sfxgen
