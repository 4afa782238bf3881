#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace services {

/// A fresh random token from the system's cryptographic source: `bytes` random bytes as
/// lower-case hex. Throws std::runtime_error when the source fails.
std::string NewSecureToken(std::size_t bytes = 32);

/// SHA-256 of the text as lower-case hex. Storages keep only this digest of a ticket or token,
/// so a copy of the database lets no one in.
std::string Sha256Hex(std::string_view text);

}  // namespace services
