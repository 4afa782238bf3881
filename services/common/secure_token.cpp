/*
 * Makes random tokens and SHA-256 digests with OpenSSL, both returned as lowercase hex text. A
 * failure in OpenSSL throws, so no partly filled buffer is ever returned as a result.
 */
#include "services/common/secure_token.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace services {
namespace {
std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, so the byte 0x3f becomes "3f".
        text.push_back(kDigits[data[i] >> 4]);
        text.push_back(kDigits[data[i] & 0x0f]);
    }
    return text;
}
}  // namespace

// The text is twice as long as the byte count: 16 bytes give 32 characters.
std::string NewSecureToken(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
        throw std::runtime_error("the system's random source failed");
    }
    return Hex(random.data(), random.size());
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    // Set by EVP_Digest to the 32 bytes of SHA-256, so the result has 64 characters although the
    // buffer is larger.
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return Hex(digest, size);
}

}  // namespace services
