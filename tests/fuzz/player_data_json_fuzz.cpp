// Feeds arbitrary text to the readers of the player data's JSON: the whole record as a cloud
// copy or import holds it, the armory and star lists kept in its values, and the value checks.
// Besides crashes and sanitizer reports it checks that whatever is read is written and read back
// the same.
//   fuzz_player_data_json -max_len=4096 tests/persistence/player_data_json_corpus
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/player_data_json_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string problem =
        player_data_json_round_trip::Everything(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
