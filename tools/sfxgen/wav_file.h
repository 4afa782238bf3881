#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sfxgen {

// 16-bit PCM mono, the only format the game ships.
struct PcmClip {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    double durationSeconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

std::vector<std::uint8_t> encodeWav(const PcmClip& clip);

// Accepts only canonical 16-bit PCM mono files; returns nothing for anything else
// (wrong tags, sizes that disagree with the file, other formats).
std::optional<PcmClip> decodeWav(const std::vector<std::uint8_t>& bytes);

void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readFileBytes(const std::string& path);

}  // namespace sfxgen
