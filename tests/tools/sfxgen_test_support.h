#pragma once
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sfxgen/param_file.h"
#include "support/temp_folder.h"
#include "tools/sfxgen/wav_file.h"

namespace sfxgen_test {

// A fresh folder under the system temp dir, removed when the test ends.
class TempDir : public TempFolder {
public:
    TempDir() : TempFolder("sfxgen-test") {}

    void write(const std::string& relative, const std::string& text) const {
        const auto file = path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

inline sfxgen::ParamFile params(const std::string& text) { return sfxgen::parseParamText(text, "test.txt"); }

inline std::filesystem::path sourceAudioDir() { return std::filesystem::path(QUILLFIRE_TEST_SOURCE_DIR) / "assets/audio"; }
inline std::filesystem::path builtAudioDir() { return std::filesystem::path(QUILLFIRE_TEST_ASSETS_DIR) / "audio"; }

// Zero crossings per second over a stretch of float samples: a pitch or brightness gauge.
inline double crossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t to, int rate) {
    std::size_t crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    return crossings * static_cast<double>(rate) / static_cast<double>(to - from);
}

inline double peakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double peak = 0.0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, static_cast<double>(std::abs(s[i])));
    return peak;
}

}  // namespace sfxgen_test
