#include "game/online/store_install.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"

namespace {

bool IsInstallId(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

std::string NewInstallId() {
    std::random_device source;
    std::mt19937_64 bits(static_cast<std::uint64_t>(source()) << 32 ^ source());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    while (id.size() < 32) id += kHex[bits() & 0xF];
    return id;
}

}  // namespace

std::string StoreInstallId() {
    const std::string path = engine::Paths::persistentDataPath() + "/" + StoreInstallFileName;
    std::string kept;
    if (engine::readWholeFile(path, kept, 256)) {
        kept.erase(std::remove_if(kept.begin(), kept.end(), [](unsigned char c) { return std::isspace(c); }), kept.end());
        if (IsInstallId(kept)) return kept;
        engine::Log::warning("The store install name in " + path + " is not one; a new one is made");
    }
    const std::string id = NewInstallId();
    std::string error;
    if (!engine::writeFileAtomically(path, id + "\n", &error)) {
        engine::Log::warning("The store install name cannot be kept (" + error +
                             "): purchases not completed in this run cannot be handed over again after it");
    }
    return id;
}
