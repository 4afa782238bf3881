#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_library.h"
#include "engine/time/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/app/constants_manager.h"
#include "game/app/game_components.h"
#include "game/app/game_manager.h"
#include "game/app/game_resource_component.h"
#include "game/app/loading_component.h"
#include "game/app/popup_component.h"
#include "game/app/sound_component.h"
#include "game/app/sound_manager.h"
#include "game/app/transition_manager.h"
#include "game/armory/database_query_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/player/i_player_component.h"
#include "game/player/player_manager.h"
#include "game/stage/level_reward_manager.h"

// A character that only answers to the registry.
class RegistryOnlyPlayer : public engine::Component, public IPlayerComponent {
public:
    void StartImmortal() override {}
    void StopMovement() override {}
    void ShowPlayer(bool) override {}
    void SetPlayerPosition(engine::Vec2) override {}
    engine::Entity* GetPlayerTransform() override { return &entity(); }
    void SetWeapon(EnumWeapon) override {}
    void SetGrenade(EnumGrenade) override {}
};

// A sound player that counts what it is asked to do.
class CountingSoundPlayer : public engine::Component, public ISoundComponent {
public:
    int bgmStops = 0;
    std::vector<std::string> effects;
    void PlaySfx(const AudioClipRef& clip) override { effects.push_back(clip.name); }
    void PlayBgm(const AudioClipRef&, bool) override {}
    void Play3DSfx(const AudioClipRef&, engine::Entity*) override {}
    void SetBgmMute(bool) override {}
    void SetSfxMute(bool) override {}
    void StopBgm() override { ++bgmStops; }
};

// Scene changes between small stand-in scenes: an assets folder that is the packaged one
// (templates, art, registry) except for its scenes, which each test writes. Every stand-in
// scene carries the loading overlay and the dialogs, and an entity "<scene> Marker". A fresh
// save and preferences in a temporary folder, a counting sound player, captured log lines.
class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfire_flow_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        const std::filesystem::path packaged = QUILLFIRE_TEST_ASSETS_DIR;
        assets = root / "assets";
        std::filesystem::create_directories(assets / "scenes");
        for (const auto& entry : std::filesystem::directory_iterator(packaged)) {
            if (entry.path().filename() == "scenes") continue;
            std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
        }
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "config");
        engine::Paths::setAssetsPath(assets.string());
        engine::Paths::setPersistentDataPath((root / "data").string());
        engine::Paths::setConfigPath((root / "config").string());
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
            if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
        });
        engine::Time::reset();
        engine::UISystem::reset();
        engine::TemplateLibrary::clear();
        engine::ComponentRegistry::registerEngineComponents();
        RegisterGameComponents();
        GameManager::Reset();
        LevelRewardManager::ResetForTests();
        PlayerDataManager::ResetForTests();
        SaveLoadDataManager::ResetForTests();
        PlayerDataManager::CreateNewPlayerData();

        for (const char* name : {ConstantsManager::TitleScene, ConstantsManager::MenuScene, ConstantsManager::GameScene,
                                 ConstantsManager::TutorialScene, ConstantsManager::MultiplayerScene}) {
            writeStandInScene(name);
        }
        runtime = std::make_unique<engine::Runtime>();
        runtime->createEntity("Game Resources")->addComponent<GameResourceComponent>()->entity().setPersistent(true);
        engine::Entity* soundEntity = runtime->createEntity("Counting Sound Player");
        soundEntity->setPersistent(true);
        sound = soundEntity->addComponent<CountingSoundPlayer>();
        SoundManager::SetSoundComponent(engine::Ref<ISoundComponent>(sound));
    }

    void TearDown() override {
        runtime.reset();
        LevelRewardManager::ResetForTests();
        PlayerDataManager::ResetForTests();
        engine::Log::setSink({});
        engine::Paths::reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void writeScene(const std::string& name, const std::string& text) {
        std::ofstream(assets / "scenes" / (name + ".json")) << text;
    }
    void writeStandInScene(const std::string& name) {
        writeScene(name, R"({ "entities": [
            { "template": "UI/LoadingOverlay", "name": "Loading Overlay" },
            { "template": "UI/PopUps", "name": "Pop Ups" },
            { "name": ")" + name + R"( Marker" } ] })");
    }

    // Starts in the scene, as the application does with its first scene.
    void startIn(const std::string& name) {
        ASSERT_TRUE(runtime->scenes().loadScene(name));
        runtime->runFrames(1);
    }
    // Frames until no transition is in flight (at most `limit`); the frames it took.
    int finishTransition(int limit = 30) {
        int frames = 0;
        while (TransitionManager::IsLoading() && frames < limit) {
            runtime->runFrames(1);
            ++frames;
        }
        return frames;
    }
    std::string currentScene() const { return runtime->scenes().currentSceneName(); }

    // The overlay instances shown now, by name.
    std::vector<std::string> shownOverlays() const {
        std::vector<std::string> names;
        if (LoadingComponent* overlay = LoadingComponent::Instance()) {
            for (const auto& child : overlay->Holder()->children()) {
                if (child->activeInHierarchy()) names.push_back(child->name());
            }
        }
        return names;
    }
    bool overlayBackdropShown() const {
        LoadingComponent* overlay = LoadingComponent::Instance();
        return overlay && overlay->Panel()->activeInHierarchy();
    }

    RegistryOnlyPlayer* registerLocalPlayer() {
        auto* player = runtime->createEntity("Registered Player")->addComponent<RegistryOnlyPlayer>();
        PlayerManager::AddPlayerComponent(ConstantsManager::LocalPlayerId, engine::Ref<IPlayerComponent>(player));
        return player;
    }

    bool logged(const std::vector<std::string>& lines, const std::string& part) const {
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path root;
    std::filesystem::path assets;
    std::unique_ptr<engine::Runtime> runtime;
    CountingSoundPlayer* sound = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};
