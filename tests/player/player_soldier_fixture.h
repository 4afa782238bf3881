#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/game_reset.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/template_library.h"
#include "game/app/boot/game_components.h"
#include "game/app/game_resource_component.h"
#include "game/app/game_manager.h"
#include "game/app/database/database_query_manager.h"
#include "game/combat/base_weapon.h"
#include "game/combat/grenade_manager.h"
#include "game/combat/weapon_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/player/network_manager.h"
#include "game/player/network_receiver.h"
#include "game/player/player_component.h"
#include "game/player/player_input_component.h"
#include "game/player/player_manager.h"
#include "support/log_capture.h"
#include "support/new_save.h"
#include "support/temp_game_dir.h"
#include "support/world_setup.h"

// A weapon that counts what the soldier asks of it.
class CountingWeapon : public BaseWeapon {
public:
    int fireStarts = 0;
    int fireStops = 0;
    IPlayerComponent* owner = nullptr;
    void SetPlayerComponent(IPlayerComponent* playerComponent) override { owner = playerComponent; }
    void FireStart() override { ++fireStarts; }
    void StopFiring() override { ++fireStops; }
    float Reach() const override { return 100.0f; }
};

// The packaged soldier template on a flat stretch of ground (top at y = 0) in a runtime with
// the game's physics layers, gravity of the game scene, a fresh save in a temporary folder and
// the command bus; weapons are counting stand-ins.
class SoldierTest : public ::testing::Test {
protected:
    static constexpr float kGravity = -20.0f;

    void SetUp() override {
        gameDir.emplace("quillfire_soldier", TempGameDir::Layout::OneFolder);
        UsePackagedAssets();
        CaptureLog(log);
        ResetTimeAndLayers(PhysicsLayers::EngineDefaults);
        RegisterComponents(RegisterGameComponents);
        // Registered after the game's components and before any soldier exists, so that a weapon
        // he mounts by one of these names is a counting one.
        registerCountingWeapon("Weapons/DefaultWeapon");
        registerCountingWeapon("Weapons/MachineGun");
        GameManager::Reset();
        PlayerManager::ClearPlayerComponents();
        PlayerManager::SetIsImmortal(false);
        ResetGameForTests();
        DatabaseQueryManager::SetForTests({});
        StartWithNewPlayerData();
        // The bus is in place before the receiver component is created and before any test sends a
        // command.
        NetworkManager::Set(std::make_shared<NetworkManager>());
        runtime = std::make_unique<engine::Runtime>();
        runtime->physics().setGravity({0.0f, kGravity});
        runtime->createEntity("Network Receiver")->addComponent<NetworkReceiver>();
        runtime->createEntity("Game Resources")->addComponent<GameResourceComponent>();
        ground(-50.0f, 50.0f);
    }

    void TearDown() override {
        // The runtime goes first, while the bus, the player data and the folder its components may
        // use still exist. The folder goes last, after the paths have stopped pointing into it.
        runtime.reset();
        NetworkManager::Set(nullptr);
        PlayerDataManager::ResetForTests();
        DatabaseQueryManager::SetForTests({});
        StopCapturingLog();
        engine::Paths::reset();
        gameDir.reset();
    }

    // The builder makes a new weapon on each call, so counts are not shared between soldiers. It
    // captures nothing and therefore stays valid after the fixture is gone.
    void registerCountingWeapon(const std::string& name) {
        engine::TemplateLibrary::registerBuilder(name, [] {
            auto weapon = std::make_unique<engine::Entity>("Weapon");
            weapon->addComponent<CountingWeapon>();
            return weapon;
        });
    }

    // A static box on the "Ground" layer from x0 to x1 whose top is at `top`.
    engine::Entity* ground(float x0, float x1, float top = 0.0f, float thickness = 1.0f) {
        engine::Entity* g = runtime->createEntity("Ground");
        g->setLayer(*engine::Layers::indexOf("Ground"));
        // The position is the centre of the box. For ground(-50, 50) that is (0, -0.5) with size
        // 100 by 1, which puts the top at 0.
        g->setPosition({(x0 + x1) / 2, top - thickness / 2});
        auto* box = g->addComponent<engine::BoxCollider2D>();
        box->size = {x1 - x0, thickness};
        // Called after the size is set, so that the shape is built from the final values; the
        // triggers below keep the same order.
        box->rebuild();
        return g;
    }

    // A trigger column on the "Ladder" layer.
    engine::Entity* ladder(float x, float bottom, float top) {
        engine::Entity* l = runtime->createEntity("Ladder");
        l->setLayer(*engine::Layers::indexOf("Ladder"));
        // ladder(2, 0, 4) is centred at (2, 2) and is 4 high and 0.8 wide.
        l->setPosition({x, (bottom + top) / 2});
        auto* box = l->addComponent<engine::BoxCollider2D>();
        box->size = {0.8f, top - bottom};
        box->isTrigger = true;
        box->rebuild();
        return l;
    }

    // A trigger tagged "Spring" of the given size, centred at `at`.
    engine::Entity* springTrigger(engine::Vec2 at, engine::Vec2 size) {
        engine::Entity* s = runtime->createEntity("Spring");
        s->setTag("Spring");
        s->setLayer(*engine::Layers::indexOf("Trigger"));
        s->setPosition(at);
        auto* box = s->addComponent<engine::BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        box->rebuild();
        return s;
    }

    // Remembers the newest soldier, so after a second call the helpers below speak of that one.
    PlayerComponent* spawnSoldier(engine::Vec2 at) {
        engine::Entity* e = runtime->instantiate("Player/Soldier");
        e->setPosition(at);
        soldierEntity = e;
        return soldier = e->getComponent<PlayerComponent>();
    }

    // A soldier that has landed and settled on the ground at x.
    PlayerComponent* standingSoldier(float x = 0.0f) {
        // Starting slightly above the ground avoids an overlap with it. At a gravity of 20 a fall
        // of 0.02 takes about 0.045 seconds, and the ten frames leave time to settle.
        spawnSoldier({x, 0.02f});
        frames(10);
        return soldier;
    }

    void frames(int n) { runtime->runFrames(n); }
    void send(const char* command) { PlayerInputComponent::Send(command); }

    engine::RigidBody2D* body() const { return soldierEntity->getComponent<engine::RigidBody2D>(); }
    engine::Vec2 velocity() const { return body()->velocity(); }
    engine::ParticleEmitter* dust() const { return soldierEntity->find("Dust")->getComponent<engine::ParticleEmitter>(); }
    // Null when the mounted weapon is not a counting one, for instance a weapon whose template
    // name was not registered in SetUp.
    CountingWeapon* weapon() const { return dynamic_cast<CountingWeapon*>(soldier->MountedWeapon()); }

    bool logged(engine::LogLevel level, const std::string& part) const { return AnyLineContains(log, level, part); }

    // Optional, so that SetUp can create the folder and TearDown can remove it at a chosen moment
    // rather than when the fixture is destroyed.
    std::optional<TempGameDir> gameDir;
    LoggedLines log;
    std::unique_ptr<engine::Runtime> runtime;
    // Both pointers are null until spawnSoldier and do not own anything; the runtime does.
    engine::Entity* soldierEntity = nullptr;
    PlayerComponent* soldier = nullptr;
};
