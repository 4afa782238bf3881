#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/enemy_test_fixture.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/health_manager.h"
#include "game/combat/weapon_components.h"
#include "game/enemies/base_enemy.h"

// A character that is immortal for 2 seconds after each hit, as the real one is.
class ImmortalAfterHitCharacter : public NoOpPlayerComponent {
public:
    void StartImmortal() override { startRoutine(Immortal()); }

private:
    engine::Routine Immortal() {
        PlayerManager::SetIsImmortal(true);
        co_await engine::WaitSeconds{PlayerManager::ImmortalTime};
        PlayerManager::SetIsImmortal(false);
    }
};

// Counts the animation triggers an enemy sets, with the frame each was set in. The watched
// animators get a controller without states, so nothing consumes a trigger before it is read.
class TriggerLog : public engine::Component {
public:
    struct Watch {
        engine::Ref<engine::Animator> animator;
        std::string trigger;
        std::vector<std::uint64_t> frames;
    };
    std::vector<Watch> watches;

    void onLateUpdate() override {
        for (Watch& w : watches) {
            engine::Animator* a = w.animator.get();
            if (!a || !a->isTriggerSet(w.trigger)) continue;
            w.frames.push_back(engine::Time::frameCount());
            a->resetTrigger(w.trigger);
        }
    }
};

// The shipped enemy templates on a stretch of ground, with the local player and a health of
// three points, immortal for 2 seconds after each hit.
class EnemyKindsTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        RegisterWeaponComponents();
        HealthManager::Reset();
        HealthManager::ResetHealth();
        PlayerManager::SetIsImmortal(false);
        build({{"name", "Ground"},
               {"layer", "Ground"},
               {"position", {0, -0.5}},
               {"components",
                {{{"type", "RigidBody2D"}, {"bodyType", "static"}},
                 {{"type", "BoxCollider2D"}, {"size", {60.0, 1.0}}}}}});
        log = build({{"name", "Trigger Log"}})->addComponent<TriggerLog>();
    }

    void TearDown() override {
        EnemyTest::TearDown();
        HealthManager::Reset();
        PlayerManager::SetIsImmortal(false);
    }

    // A player who can be hurt, standing in the air (weightless) at `at`.
    engine::Entity* spawnHurtablePlayer(engine::Vec2 at) {
        engine::Entity* player = weightlessSoldier(at);
        player->addComponent<NoOpPlayerInput>();
        auto* character = player->addComponent<ImmortalAfterHitCharacter>();
        PlayerManager::AddPlayerComponent("LocalPlayerId", engine::Ref<IPlayerComponent>(character));
        return player;
    }

    template <class Kind>
    Kind* placeKind(const std::string& templateName, engine::Vec2 at = {0, 0}) {
        engine::Entity* e = place("Enemies/" + templateName, templateName, at);
        EXPECT_NE(e, nullptr) << templateName;
        return e ? e->getComponent<Kind>() : nullptr;
    }

    // Watches `trigger` on `animator` from now on; the index of the watch is returned.
    std::size_t watch(engine::Animator* animator, const std::string& trigger) {
        static const auto stateless = engine::AnimatorController::fromJson(
            {{"parameters",
              {{{"name", "Run"}, {"type", "float"}, {"default", 0}},
               {{"name", "Fire"}, {"type", "trigger"}},
               {{"name", "Attack"}, {"type", "trigger"}}}},
             {"defaultState", "Still"},
             {"states", {{{"name", "Still"}, {"clip", {{"atlas", "enemies"}, {"animation", "enemy/Rifleman/idle"}}}}}}},
            "EnemyTriggerWatch");
        if (animator && animator->controllerData() != stateless.get()) animator->setController(stateless);
        log->watches.push_back({animator, trigger, {}});
        return log->watches.size() - 1;
    }
    const std::vector<std::uint64_t>& triggered(std::size_t watchIndex) const { return log->watches[watchIndex].frames; }

    static float velocityX(const BaseEnemy& enemy) { return enemy.rigidbody2D->velocity().x; }
    static float run(const BaseEnemy& enemy) { return enemy.animator->getFloat("Run"); }

    TriggerLog* log = nullptr;
};
