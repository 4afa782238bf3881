/*
 * Keeps one process-wide map from player id to character and forwards calls to whichever character
 * answers to the id. Lookups treat a missing id and a destroyed character alike; most forwarding
 * calls then throw, while showing a player is quietly skipped.
 */
#include "game/player/player_manager.h"

#include <map>
#include <stdexcept>

namespace {
struct State {
    std::map<std::string, engine::Ref<IPlayerComponent>> players;
    bool isImmortal = false;
};
State& state() {
    // Built on first use, so it is ready whichever code asks first.
    static State s;
    return s;
}

IPlayerComponent* find(const std::string& id) {
    auto it = state().players.find(id);
    return it == state().players.end() ? nullptr : it->second.get();
}

IPlayerComponent& require(const std::string& id) {
    IPlayerComponent* player = find(id);
    if (!player) throw std::out_of_range("no player registered as \"" + id + "\"");
    return *player;
}
}  // namespace

void PlayerManager::AddPlayerComponent(const std::string& id, engine::Ref<IPlayerComponent> playerComponent) {
    if (!playerComponent) return;
    if (find(id)) return;  // the first live registration wins
    // Reached with an unknown id or one whose character is gone. Assigning through the index
    // overwrites the dead handle, which a plain insert would leave in place.
    state().players[id] = playerComponent;
}

void PlayerManager::ClearPlayerComponents() { state().players.clear(); }

bool PlayerManager::IsRegistered(const std::string& id) { return find(id) != nullptr; }

void PlayerManager::StartImmortal(const std::string& id) { require(id).StartImmortal(); }
void PlayerManager::StopMovement(const std::string& id) { require(id).StopMovement(); }
void PlayerManager::SetPlayerPosition(engine::Vec2 position, const std::string& id) {
    require(id).SetPlayerPosition(position);
}
engine::Entity* PlayerManager::GetPlayerTransform(const std::string& id) { return require(id).GetPlayerTransform(); }
void PlayerManager::SetWeapon(EnumWeapon enumWeapon, const std::string& id) { require(id).SetWeapon(enumWeapon); }
void PlayerManager::SetGrenade(EnumGrenade enumGrenade, const std::string& id) { require(id).SetGrenade(enumGrenade); }

void PlayerManager::ShowPlayer(bool isShow, const std::string& id) {
    // Uses find instead of require, so hiding or showing an absent player does not throw.
    if (IPlayerComponent* player = find(id)) player->ShowPlayer(isShow);
}

bool PlayerManager::GetIsImmortal() { return state().isImmortal; }
void PlayerManager::SetIsImmortal(bool immortal) { state().isImmortal = immortal; }
