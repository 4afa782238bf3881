#pragma once
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "game/app/constants_manager.h"
#include "game/player/base_player_input_component.h"
#include "game/player/i_player_component.h"

// The input side of a character that ignores every command; only its id is read.
class NoOpPlayerInput : public BasePlayerInputComponent {
public:
    explicit NoOpPlayerInput(std::string playerId = ConstantsManager::LocalPlayerId) : id(std::move(playerId)) {}
    void MoveLeftDown() override {}
    void MoveLeftUp() override {}
    void MoveRightDown() override {}
    void MoveRightUp() override {}
    void JumpDown() override {}
    void JumpUp() override {}
    void FireDown() override {}
    void FireUp() override {}
    void Grenade() override {}
    std::string GetId() override { return id; }

    std::string id;
};

// A character the player registry can answer for: it stands where its entity is, goes where
// it is put and ignores everything else.
class NoOpPlayerComponent : public engine::Component, public IPlayerComponent {
public:
    void StartImmortal() override {}
    void StopMovement() override {}
    void ShowPlayer(bool) override {}
    void SetPlayerPosition(engine::Vec2 position) override { entity().setPosition(position); }
    engine::Entity* GetPlayerTransform() override { return &entity(); }
    void SetWeapon(EnumWeapon) override {}
    void SetGrenade(EnumGrenade) override {}
};
