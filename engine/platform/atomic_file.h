#pragma once
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to a temporary file beside `path`, flushes and fsyncs it, then
// renames it over `path`. If `backupPath` is given and `path` exists, the old
// file is first kept as that backup. Returns false (and fills `error`) when any
// step fails; the file at `path` is then untouched.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         const std::string& backupPath = "");

// Reads a whole file; false when it cannot be opened or is larger than maxBytes.
bool readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes, std::string* error = nullptr);

}  // namespace engine
