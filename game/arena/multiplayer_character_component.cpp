/*
 * Puts an ownership test in front of the soldier's behaviour so that one class serves both the
 * owner's copy and the copies on other devices. On the owner, SetWeapon and SetGrenade mount the
 * gear and send a call; on another device ReceiveNetworkCall checks that call and mounts through
 * the RPC methods, which send nothing, so calls are not echoed back. Each copy also reports itself
 * to ArenaReport.
 */
#include "game/arena/multiplayer_character_component.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/arena/arena_report.h"
#include "game/arena/multiplayer_service_manager.h"
#include "game/arena/network_values.h"

NetworkViewComponent* MultiplayerCharacterComponent::View() const { return entity().getComponent<NetworkViewComponent>(); }

// A character without a network view counts as the local player's own, so it stays playable.
bool MultiplayerCharacterComponent::IsMine() const {
    const NetworkViewComponent* view = View();
    return !view || view->IsMine();
}

// Falls back to the local player's id when there is no view or the view has no owner id yet.
std::string MultiplayerCharacterComponent::GetId() {
    const NetworkViewComponent* view = View();
    return view && !view->OwnerUserId().empty() ? view->OwnerUserId() : std::string(ConstantsManager::LocalPlayerId);
}

void MultiplayerCharacterComponent::onStart() {
    // Comes before the ownership test because both kinds of copy must be in the player registry.
    RegisterWithPlayers();
    if (!IsMine()) return;
    TakeControl();  // input, camera, a stop, then the equipped weapon and grenade (each sent) and the look
    _dressed = true;
    Send(SetAnimatorsCall, {});
}

void MultiplayerCharacterComponent::onFixedUpdate() {
    if (IsMine()) SoldierComponent::onFixedUpdate();
}

void MultiplayerCharacterComponent::onUpdate() {
    const NetworkViewComponent* view = View();
    // A view id of 0 is left out of the report.
    if (!view || view->ViewId() == 0) return;
    ArenaReport::NoteCharacter(GetId(), IsMine(), _weaponKind, _grenadeKind, _dressed);
    const engine::Vec2 p = entity().position();
    ArenaReport::Sample(GetId(), MultiplayerServiceManager::Service().Time(), p.x, p.y);
}

void MultiplayerCharacterComponent::JumpDown() {
    if (IsMine()) SoldierComponent::JumpDown();
}

void MultiplayerCharacterComponent::SpringJump() {
    if (IsMine()) SoldierComponent::SpringJump();
}

void MultiplayerCharacterComponent::StopMovement() {
    if (IsMine()) SoldierComponent::StopMovement();
}

void MultiplayerCharacterComponent::StartImmortal() {
    if (IsMine()) SoldierComponent::StartImmortal();
}

void MultiplayerCharacterComponent::ShowPlayer(bool isShow) {
    if (IsMine()) SoldierComponent::ShowPlayer(isShow);
}

void MultiplayerCharacterComponent::SetPlayerPosition(engine::Vec2 position) {
    if (IsMine()) SoldierComponent::SetPlayerPosition(position);
}

// Mounts on any copy but sends only from the owner, so setting a weapon on another player's copy
// stays local.
void MultiplayerCharacterComponent::SetWeapon(EnumWeapon enumWeapon) {
    SetWeaponRPC(enumWeapon);
    if (IsMine()) Send(SetWeaponCall, {WeaponValue(enumWeapon)});
}

void MultiplayerCharacterComponent::SetGrenade(EnumGrenade enumGrenade) {
    SetGrenadeRPC(enumGrenade);
    if (IsMine()) Send(SetGrenadeCall, {GrenadeValue(enumGrenade)});
}

void MultiplayerCharacterComponent::SetWeaponRPC(EnumWeapon enumWeapon) {
    _weaponKind = enumWeapon;
    // The qualified call matters: a plain SetWeapon would reach the override above, which calls
    // back here without end.
    SoldierComponent::SetWeapon(enumWeapon);
}

void MultiplayerCharacterComponent::SetGrenadeRPC(EnumGrenade enumGrenade) {
    _grenadeKind = enumGrenade;
    SoldierComponent::SetGrenade(enumGrenade);
}

void MultiplayerCharacterComponent::SetAnimators() {
    ResolveParts();
    Dress();
    _dressed = true;
}

// Returns true when the name is one of this component's calls, even if its values were dropped,
// and false for an unknown name.
bool MultiplayerCharacterComponent::ReceiveNetworkCall(const std::string& name, const NetworkValues& values) {
    auto dropped = [&](const char* expected) {
        engine::Log::warning(name + " for " + GetId() + " dropped: expected " + expected + ", got " + DescribeValues(values));
        return true;
    };
    if (name == SetWeaponCall) {
        // The count is tested first, so values[0] is never read from an empty list. Two values
        // give nullopt, and the call is dropped with the current weapon kept.
        const auto kind = values.size() == 1 ? ReadWeapon(values[0]) : std::nullopt;
        if (!kind) return dropped("one weapon of the armory");
        SetWeaponRPC(*kind);
        return true;
    }
    if (name == SetGrenadeCall) {
        const auto kind = values.size() == 1 ? ReadGrenade(values[0]) : std::nullopt;
        if (!kind) return dropped("one grenade of the armory");
        SetGrenadeRPC(*kind);
        return true;
    }
    if (name == SetAnimatorsCall) {
        if (!values.empty()) return dropped("no values");
        SetAnimators();
        return true;
    }
    return false;
}

void MultiplayerCharacterComponent::Send(const char* name, const NetworkValues& values) {
    if (NetworkViewComponent* view = View()) view->SendCall(name, values);
}
