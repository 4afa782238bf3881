// Feeds arbitrary bytes to the save file reader. Besides crashes and sanitizer reports it checks
// that whatever is read can be written back and reads back the same.
//   fuzz_save_file_reader -max_len=4096 tests/persistence/corpus
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/persistence/nrbf/limits.h"
#include "game/persistence/nrbf/reader.h"
#include "game/persistence/nrbf/save_file_codec.h"
#include "game/persistence/nrbf/writer.h"

namespace {

void CheckGraphRoundTrip(std::string_view bytes) {
    nrbf::Value root;
    try {
        root = nrbf::ReadDocument(bytes);
    } catch (const nrbf::DecodeError&) {
        return;
    }
    if (!root.object() && !root.array()) return;  // a bare text as the root: nothing to rewrite
    std::string written = nrbf::WriteDocument(root);
    nrbf::Value back = nrbf::ReadDocument(written);
    if (!(back == root)) std::abort();
    if (nrbf::WriteDocument(back) != written) std::abort();
}

void CheckSaveRoundTrip(std::string_view bytes) {
    nrbf::SaveFileData data;
    try {
        data = nrbf::DecodeSaveFile(bytes);
    } catch (const nrbf::DecodeError&) {
        return;
    }
    std::string written = nrbf::EncodeSaveFile(data);
    nrbf::SaveFileData back;
    try {
        back = nrbf::DecodeSaveFile(written);
    } catch (const nrbf::DecodeError&) {
        // Only a record whose shared texts were copied out may outgrow the file cap.
        if (written.size() <= nrbf::MaxDocumentBytes) std::abort();
        return;
    }
    if (nrbf::EncodeSaveFile(back) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckGraphRoundTrip(bytes);
    CheckSaveRoundTrip(bytes);
    return 0;
}
