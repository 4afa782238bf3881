#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
    std::uint32_t dataOffset = 0;  // where the samples start in the file
    float duration = 0.0f;  // seconds
};

// Reads the format and length of a RIFF/WAVE file from its header. Nothing for a file that
// is not a readable WAVE file; a data size beyond the end of the file counts what is there.
std::optional<WavInfo> readWavInfo(std::string_view bytes);
std::optional<WavInfo> readWavFileInfo(const std::string& path);

// The samples of a PCM WAVE file (8 or 16 bits), as floats of full scale 1, channels
// interleaved. Nothing for a file that cannot be read or holds another encoding.
struct WavSamples {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;
};
std::optional<WavSamples> readWavFileSamples(const std::string& path);

}  // namespace engine
