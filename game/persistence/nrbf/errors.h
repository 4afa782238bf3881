#pragma once
#include <stdexcept>
#include <string>

namespace nrbf {

// The bytes are not a well-formed, bounded object graph, or the graph is not the one expected.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const std::string& what) : std::runtime_error(what) {}
};

// A graph built in memory cannot be stored (a value that does not fit its declared type, or a
// text longer than the format allows).
class EncodeError : public std::runtime_error {
public:
    explicit EncodeError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace nrbf
