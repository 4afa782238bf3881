#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_button.h"
#include "game/app/constants_manager.h"
#include "game/app/enum_game_state.h"
#include "game/app/game_manager.h"
#include "game/app/boot/game_session.h"
#include "game/combat/lives_manager.h"
#include "game/player/autopilot_manager.h"
#include "game/player/player_manager.h"
#include "game/stage/game_over_component.h"
#include "tests/support/temp_folder.h"

// Silent like the headless backend, and counts how often each clip was started.
class CountingAudioBackend final : public engine::AudioBackend {
public:
    explicit CountingAudioBackend(std::map<std::string, int>* starts)
        : starts_(starts), inner_(engine::makeSilentAudioBackend()) {}
    const char* name() const override { return "counting"; }
    bool silent() const override { return true; }
    bool prepare(const engine::AudioClip& clip) override { return inner_->prepare(clip); }
    engine::VoiceId play(const engine::AudioClip& clip, bool loop, engine::VoiceMix mix) override {
        ++(*starts_)[std::filesystem::path(clip.path).stem().string() + (loop ? " looped" : "")];
        return inner_->play(clip, loop, mix);
    }
    void setMix(engine::VoiceId voice, engine::VoiceMix mix) override { inner_->setMix(voice, mix); }
    void stop(engine::VoiceId voice) override { inner_->stop(voice); }
    bool isPlaying(engine::VoiceId voice) const override { return inner_->isPlaying(voice); }
    void stopAll() override { inner_->stopAll(); }

private:
    std::map<std::string, int>* starts_;
    std::unique_ptr<engine::AudioBackend> inner_;
};

// The whole game in this process, headless, with a fresh save and preferences in a
// directory of its own: started straight in a stage as `--world W --stage S` does.
class GameSessionTest : public ::testing::Test {
protected:
    static constexpr int FramesPerSecond = 60;

    void SetUp() override {
        engine::Log::setQuiet(true);
        // The services the game starts in this process (the store) keep their files in the folder.
        ::setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
    }
    void TearDown() override { session_.reset(); }

    // `beforeStart` runs once the session exists, before its first scene loads.
    GameSession& Launch(int world, int stage, bool autoplay, const std::function<void(GameSession&)>& beforeStart = {}) {
        GameCommandLine options;
        options.app.dataDir = (folder_.path() / "data").string();
        options.app.configDir = (folder_.path() / "config").string();
        options.app.assetsDir = QUILLFIRE_TEST_ASSETS_DIR;
        options.world = world;
        options.stage = stage;
        options.autoplay = autoplay;
        options.adsOutcome = adsOutcome;
        session_ = std::make_unique<GameSession>(options);
        engine::Audio::setBackend(std::make_unique<CountingAudioBackend>(&soundStarts_));
        if (beforeStart) beforeStart(*session_);
        EXPECT_TRUE(session_->Start());
        return *session_;
    }

    int Starts(const std::string& clip) const {
        auto it = soundStarts_.find(clip);
        return it == soundStarts_.end() ? 0 : it->second;
    }

    nlohmann::json Summary() { return nlohmann::json::parse(session_->SummaryJson()); }

    static engine::Entity* Soldier() {
        if (!PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId)) return nullptr;
        return PlayerManager::GetPlayerTransform(ConstantsManager::LocalPlayerId);
    }

    // Takes the controls from the autopilot (the soldier then stands still).
    void StopAutopilot() {
        if (engine::Entity* pilot = session_->Runtime().find(AutopilotManager::AutopilotEntityName)) pilot->setActive(false);
    }

    // A kill zone of the stage that stays where it is.
    engine::Entity* AKillZone() {
        for (engine::Entity* e : session_->Runtime().findAllWithTag(ConstantsManager::KillerTag)) {
            if (e->name() == "KillZone" && e->activeInHierarchy()) return e;
        }
        return nullptr;
    }

    // Holds the soldier in a kill zone until one life is gone (it is then hidden to respawn).
    bool LoseALife(int maxFrames = 30 * FramesPerSecond) {
        engine::Entity* zone = AKillZone();
        if (!zone) return false;
        const int lives = LivesManager::GetLife();
        return session_->RunUntil(
            [&] {
                if (LivesManager::GetLife() < lives || GameManager::GetEnumGameState() == EnumGameState::GameOver) {
                    return true;
                }
                engine::Entity* soldier = Soldier();
                if (soldier && soldier->activeInHierarchy()) soldier->setPosition(zone->position());
                return false;
            },
            maxFrames);
    }

    // Loses lives until the stage is lost.
    bool LoseEveryLife() {
        for (int guard = 0; guard < 20 && GameManager::GetEnumGameState() == EnumGameState::Playing; ++guard) {
            if (!LoseALife()) return false;
            session_->RunUntil([] { return GameManager::GetEnumGameState() != EnumGameState::Playing || Soldier(); }, 120);
        }
        return GameManager::GetEnumGameState() == EnumGameState::GameOver;
    }

    GameOverComponent* EndScreen() {
        for (const auto& root : session_->Runtime().roots()) {
            if (auto* screen = root->getComponentInChildren<GameOverComponent>(true)) return screen;
        }
        return nullptr;
    }

    // An end-screen widget by its path below the end screen.
    engine::Entity* EndScreenPart(const std::string& path) {
        GameOverComponent* screen = EndScreen();
        return screen ? screen->entity().find(path) : nullptr;
    }
    bool Shown(const std::string& path) {
        engine::Entity* part = EndScreenPart(path);
        return part && part->activeInHierarchy();
    }
    // Presses an end-screen button as the player's tap would; false when it is not there.
    bool Press(const std::string& path) {
        engine::Entity* part = EndScreenPart(path);
        engine::UIButton* button = part ? part->getComponent<engine::UIButton>() : nullptr;
        if (!button || !part->activeInHierarchy()) return false;
        button->submit();
        return true;
    }

    std::string adsOutcome;  // --ads-outcome of the next Launch
    TempFolder folder_{"quillfire_session"};  // the save lands beside "data", inside the folder
    std::unique_ptr<GameSession> session_;
    std::map<std::string, int> soundStarts_;
};
