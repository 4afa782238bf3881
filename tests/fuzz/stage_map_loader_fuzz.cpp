// Feeds arbitrary text to the stage map loader as the game reads a stage: parse, convert, build
// and place in a world that steps its physics. An input must be refused with a content error
// or come through whole; anything else aborts.
//   fuzz_stage_map_loader -max_len=8192 -dict=tests/fuzz/stage_map.dict tests/fuzz/stage_map_corpus
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/fuzz/stage_map_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto outcome = stage_map_input::Run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (outcome.kind == stage_map_input::Outcome::Fault) {
        std::fprintf(stderr, "stage map fault: %s\n", outcome.detail.c_str());
        std::abort();
    }
    return 0;
}
