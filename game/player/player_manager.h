#pragma once
#include <string>

#include "engine/core/object.h"
#include "game/player/i_player_component.h"

// The player registry: player id -> the character answering to it, plus the game-wide
// immortality flag. Entries are weak: a character that has been destroyed counts as not
// registered, so a stale entry of an unloaded scene never reaches a dead object.
class PlayerManager {
public:
    static constexpr float ImmortalTime = 2.0f;

    // Adds the entry unless the id already has a live character (the first one wins).
    static void AddPlayerComponent(const std::string& id, engine::Ref<IPlayerComponent> playerComponent);
    static void ClearPlayerComponents();
    static bool IsRegistered(const std::string& id);

    // These fail with std::out_of_range when the id has no live character.
    static void StartImmortal(const std::string& id);
    static void StopMovement(const std::string& id);
    static void SetPlayerPosition(engine::Vec2 position, const std::string& id);
    static engine::Entity* GetPlayerTransform(const std::string& id);
    static void SetWeapon(EnumWeapon enumWeapon, const std::string& id);
    static void SetGrenade(EnumGrenade enumGrenade, const std::string& id);
    // Does nothing for an id without a live character (the respawn point relies on it).
    static void ShowPlayer(bool isShow, const std::string& id);

    static bool GetIsImmortal();
    static void SetIsImmortal(bool immortal);
};
