// Feeds arbitrary bytes to the relay's message decoder, as a datagram from anyone would reach it.
// Besides crashes and sanitizer reports it checks that whatever is read writes back to the very
// same bytes (the format has one spelling for each message).
//   fuzz_relay_message_decoder -max_len=1100 tests/relay/corpus
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/relay/relay_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto message = services::DecodeRelayMessage(bytes);
    if (!message) return 0;
    if (services::EncodeRelayMessage(*message) != bytes) std::abort();
    return 0;
}
