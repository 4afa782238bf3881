#pragma once
#include <cstddef>
#include <vector>

#include "tools/sfxgen/song.h"

namespace sfxgen {

// First sample of each step, rounded from the exact time so long songs do not drift.
std::size_t stepStartSample(const Song& song, long step, int sampleRate);

// Renders the song unscaled. A looping song is exactly one pass long and whatever
// rings past its end (releases, echoes) is laid over its start, as it would sound
// when the track repeats; a one-shot song keeps its tail and ends in silence.
std::vector<float> renderSong(const Song& song, int sampleRate);

// Lays samples beyond `length` back over the start, as many times round as needed.
void foldTail(std::vector<float>& samples, std::size_t length);

}  // namespace sfxgen
