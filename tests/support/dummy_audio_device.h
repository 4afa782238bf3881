#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

// The device backend on SDL's dummy audio driver, which mixes without a sound card, so tests
// of the real device run on every machine SDL runs on. Set before SDL's audio starts.
inline std::unique_ptr<engine::AudioBackend> OpenDummyAudioDevice(std::string* error) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return engine::makeMixerAudioBackend(error);
}

// Called when the dummy driver would not open: the test fails, unless QUILLFIRE_ALLOW_NO_AUDIO=1
// says this machine's SDL has no audio at all; it is then skipped, with the reason.
// Use as `return ReportNoAudioDevice(error);`.
inline void ReportNoAudioDevice(const std::string& error) {
    const char* allowed = std::getenv("QUILLFIRE_ALLOW_NO_AUDIO");
    if (allowed && std::string(allowed) == "1") {
        GTEST_SKIP() << "no SDL audio on the dummy driver (" << error << "); skipped as QUILLFIRE_ALLOW_NO_AUDIO=1 allows";
    }
    ADD_FAILURE() << "no SDL audio on the dummy driver: " << error
                  << " (set QUILLFIRE_ALLOW_NO_AUDIO=1 to skip this test where SDL has no audio)";
}
