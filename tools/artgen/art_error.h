#pragma once
#include <stdexcept>
#include <string>

namespace artgen {

struct SourceLocation {
    std::string file;
    int line = 0;
};

// A mistake in the art sources, reported as "file:line: message" so it can be fixed at once.
class ArtError : public std::runtime_error {
public:
    ArtError(const SourceLocation& where, const std::string& message)
        : std::runtime_error(where.file.empty() ? message
                                                : where.file + ":" + std::to_string(where.line) + ": " + message),
          _where(where) {}
    explicit ArtError(const std::string& message) : std::runtime_error(message) {}

    const SourceLocation& where() const { return _where; }

private:
    SourceLocation _where;
};

}  // namespace artgen
