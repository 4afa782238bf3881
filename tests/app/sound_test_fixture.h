/*
 * Supplies the sound tests with a runtime whose voices are written down instead of heard.
 * RecordingAudioBackend passes starts and stops on to the silent backend, which keeps time, and
 * notes them in a map owned by SoundTest. makeSoundPlayer() builds the player, advance() moves
 * game time, and voicesOf() and playingVoices() answer what was started and what still sounds. The
 * backend writes through a raw pointer into the fixture, so TearDown has to unplug it before the
 * map goes.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/time/time.h"
#include "game/app/boot/game_components.h"
#include "game/app/game_resource_component.h"
#include "game/app/sound_component.h"
#include "game/app/sound_manager.h"
#include "support/log_capture.h"
#include "support/temp_game_dir.h"
#include "support/world_setup.h"

// Plays nothing, like the silent backend (a voice lasts its clip in game time), and keeps a
// record of every voice so tests can tell what was started, stopped and how loud.
class RecordingAudioBackend final : public engine::AudioBackend {
public:
    struct Voice {
        std::string clip;  // file name, e.g. "SfxJump.wav"
        bool loop = false;
        engine::VoiceMix mix;
        // Set by an explicit stop only. A voice that reaches the end of its clip keeps false, so
        // this flag does not tell whether it still sounds.
        bool stopped = false;
    };
    // Not owned; it must outlive the backend.
    std::map<engine::VoiceId, Voice>* voices;

    explicit RecordingAudioBackend(std::map<engine::VoiceId, Voice>* record)
        : voices(record), inner_(engine::makeSilentAudioBackend()) {}

    const char* name() const override { return "recording"; }
    bool silent() const override { return true; }
    bool prepare(const engine::AudioClip& clip) override { return inner_->prepare(clip); }
    engine::VoiceId play(const engine::AudioClip& clip, bool loop, engine::VoiceMix mix) override {
        const engine::VoiceId id = inner_->play(clip, loop, mix);
        // A zero id means that no voice was started, so nothing is recorded. The folder is cut
        // from the path, which turns "a/SfxJump.wav" into "SfxJump.wav".
        if (id) (*voices)[id] = Voice{std::filesystem::path(clip.path).filename().string(), loop, mix, false};
        return id;
    }
    void setMix(engine::VoiceId voice, engine::VoiceMix mix) override {
        // Only the record changes: the inner backend makes no sound and is needed just for timing,
        // so it is not told of the new mix.
        if (auto it = voices->find(voice); it != voices->end()) it->second.mix = mix;
    }
    void stop(engine::VoiceId voice) override {
        // The entry stays in the map after a stop, so tests can still count voices that have
        // ended.
        if (auto it = voices->find(voice); it != voices->end()) it->second.stopped = true;
        inner_->stop(voice);
    }
    bool isPlaying(engine::VoiceId voice) const override { return inner_->isPlaying(voice); }
    void stopAll() override {
        for (auto& [id, v] : *voices) v.stopped = true;
        inner_->stopAll();
    }

private:
    std::unique_ptr<engine::AudioBackend> inner_;
};

// A runtime with the packaged registry and clips, preferences in a fresh directory and the
// recording sound backend.
class SoundTest : public ::testing::Test {
protected:
    // Preferences are reloaded after the fresh folder is in place, so no values from an earlier
    // test remain. The recorder is plugged in before the runtime exists, so it sees every voice
    // the world starts.
    void SetUp() override {
        engine::Time::reset();
        engine::Paths::setAssetsPath(QUILLFIRE_TEST_ASSETS_DIR);
        gameDir_.emplace("quillfire_sound", TempGameDir::Layout::OneFolder);
        engine::Prefs::reload();
        engine::Audio::setBackend(std::make_unique<RecordingAudioBackend>(&voices));
        engine::Audio::clearClips();
        RegisterComponents(RegisterGameComponents);
        CaptureProblems(errors, &warnings);
        runtime = std::make_unique<engine::Runtime>();
        runtime->createEntity("Game Resources")->addComponent<GameResourceComponent>();
    }
    void TearDown() override {
        // Destroyed while the recorder and the log capture are still in place, as voices may be
        // stopped on the way out.
        runtime.reset();
        engine::Audio::setBackend(nullptr);
        StopCapturingLog();
        gameDir_.reset();
    }

    // A sound player like the packaged one, with `positionalPlayers` positional sources.
    SoundComponent* makeSoundPlayer(int positionalPlayers = 3) {
        engine::Entity* root = runtime->createEntity("Sound Player");
        // Stays inactive until the channels and the component are in place, so that SoundComponent
        // comes alive with its children already there. When another player is already serving, the
        // returned one is queued for removal.
        root->setActive(false);
        runtime->createEntity("Bgm", root)->addComponent<engine::AudioSource>()->loop = true;
        runtime->createEntity("Sfx", root)->addComponent<engine::AudioSource>();
        engine::Entity* holder = runtime->createEntity("Sfx3D", root);
        for (int i = 0; i < positionalPlayers; ++i) {
            runtime->createEntity("Sfx3D " + std::to_string(i), holder)->addComponent<engine::AudioSource>()->spatial = true;
        }
        auto* sound = root->addComponent<SoundComponent>();
        root->setActive(true);
        return sound;
    }
    // Rounds to whole frames at 60 per second: 0.05 gives 3, 0.1 gives 6 and 5.0 gives 300.
    void advance(double seconds) { runtime->runFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // The voices started for a clip file, in start order.
    std::vector<RecordingAudioBackend::Voice> voicesOf(const std::string& clipFile) const {
        // The map is sorted by voice id, so start order relies on ids that grow. The results are
        // copies; call again after a change to see it.
        std::vector<RecordingAudioBackend::Voice> out;
        for (const auto& [id, v] : voices) {
            if (v.clip == clipFile) out.push_back(v);
        }
        return out;
    }
    int playingVoices() const {
        int n = 0;
        // Asks the backend rather than the stopped flag, because a voice that ran out is never
        // marked as stopped.
        for (const auto& [id, v] : voices) n += engine::Audio::backend().isPlaying(id) ? 1 : 0;
        return n;
    }

    std::map<engine::VoiceId, RecordingAudioBackend::Voice> voices;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::unique_ptr<engine::Runtime> runtime;

private:
    std::optional<TempGameDir> gameDir_;
};
