#pragma once
#include <string_view>

#include "game/persistence/nrbf/errors.h"
#include "game/persistence/nrbf/object_graph.h"

namespace nrbf {

// Reads one binary-formatted stream and returns its root value with every reference resolved.
// The input is treated as untrusted: sizes, counts and nesting are bounded (see limits.h), and
// missing or looping references are rejected. Any fault throws DecodeError with a clear message.
Value ReadDocument(std::string_view bytes);

}  // namespace nrbf
