#pragma once
#include <cstddef>
#include <cstdint>

// Bounds that keep a damaged or hand-edited file from costing more than a small save may.
namespace nrbf {

inline constexpr std::size_t MaxDocumentBytes = 1024 * 1024;
// Objects inside objects, counting both inline records and followed references.
inline constexpr int MaxDepth = 64;
// Member values plus non-primitive array slots over the whole document (null runs included).
inline constexpr int64_t MaxSlots = 1 << 18;
inline constexpr int32_t MaxArrayRank = 32;

}  // namespace nrbf
