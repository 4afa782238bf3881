#pragma once
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to a temporary file beside `path`, flushes and fsyncs it, then
// renames it over `path`. A temporary name taken by anything but a regular file (a link, a
// pipe) is not written through: the write fails. If `backupPath` is given and `path` exists, the old
// file is first kept as that backup. Returns false (and fills `error`) when any
// step fails; the file at `path` is then untouched.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         const std::string& backupPath = "");

// As writeFileAtomically, for a path a user names: it must hold a regular file or nothing. A
// symbolic link, device, pipe or folder there is refused (false, `error` says so) and left as it is.
bool writeRegularFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Reads a whole file; false when it cannot be opened or is larger than maxBytes.
bool readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes, std::string* error = nullptr);

}  // namespace engine
