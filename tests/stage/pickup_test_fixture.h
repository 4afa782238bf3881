/*
 * Prepares a stage in which pick-ups can be touched without anything falling, and offers helpers
 * to build the bodies and contacts for it. SetUp adds layers, components and zero gravity on top
 * of the base fixture, and TearDown undoes its part before the base does. Tests then place a
 * template and a player body, or pass a hand-made contact straight to a component.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_text.h"
#include "game/app/constants_manager.h"
#include "game/stage/coin_manager.h"
#include "game/stage/pickup_components.h"
#include "game/app/boot/physics_layers.h"
#include "game/stage/stage_components.h"
#include "game/stage/stage_loader.h"
#include "stage/stage_test_fixture.h"

// The stage fixture with the physics layers, the pick-up components and templates, and no
// gravity.
class PickupTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        LoadPhysicsLayers();
        RegisterPickupComponents();
        CoinManager::ResetForTests();
        runtime->physics().setGravity({0, 0});
    }

    void TearDown() override {
        CoinManager::ResetForTests();
        StageTest::TearDown();
    }

    // The soldier as pick-ups meet it: a dynamic box tagged "Player" on the player layer.
    engine::Entity* player(engine::Vec2 at, const std::string& tag = ConstantsManager::PlayerTag) {
        engine::Entity* body = entity("Soldier");
        body->setTag(tag);
        // The index is dereferenced unchecked, so the layers must be loaded first, as SetUp does.
        body->setLayer(*engine::Layers::indexOf("Player"));
        body->setPosition(at);
        body->addComponent<engine::RigidBody2D>()->fixedRotation = true;
        body->addComponent<engine::BoxCollider2D>()->size = {0.8f, 1.6f};
        return body;
    }

    engine::Entity* place(const std::string& templateName, engine::Vec2 at) {
        engine::Entity* placed = runtime->instantiate(templateName);
        placed->setPosition(at);
        return placed;
    }

    // Only these two fields are filled in; the others keep their defaults.
    static engine::Contact2D touchBy(engine::Entity* other, bool isTrigger) {
        engine::Contact2D contact;
        contact.other = other;
        contact.isTrigger = isTrigger;
        return contact;
    }

    static std::string textAt(const engine::Entity* from, const std::string& path) {
        engine::Entity* holder = from ? from->find(path) : nullptr;
        engine::UIText* text = holder ? holder->getComponent<engine::UIText>() : nullptr;
        // A wrong path gives a text that names it, so a comparison fails with a readable message
        // instead of a null access.
        return text ? text->text : "<no text at " + path + ">";
    }
};
