#pragma once
#include <string>

#include "tools/sfxgen/wav_file.h"

namespace sfxgen {

// A PNG of the clip for checking by eye: waveform on top, spectrogram below
// (time left to right, low frequencies at the bottom, brighter is louder).
void writeClipPicture(const PcmClip& clip, const std::string& path);

}  // namespace sfxgen
