#pragma once
#include <string>

#include "game/persistence/nrbf/errors.h"
#include "game/persistence/nrbf/object_graph.h"

namespace nrbf {

// Writes the graph under `root` (an object or an array) as one stream, laid out as the .NET
// binary formatter lays out such a graph: objects numbered in the order it numbers them,
// referenced objects after their referrer, value types inline, one record per repeated class
// layout, runs of nulls in arrays. Throws EncodeError for a graph that cannot be stored.
std::string WriteDocument(const Value& root);

}  // namespace nrbf
