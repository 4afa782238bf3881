#pragma once
#include <string>

#include "game/arena/network_view_component.h"
#include "game/player/soldier_component.h"

// The arena character: the shared soldier with an ownership test in front of everything that
// drives it. Only the owner's copy takes input, runs the physics steps and shows, hides or
// places itself; the other device's copy is moved by the state stream (SuperSyncComponent).
// Both copies register in the player registry under the owner's user id.
//
// The owner mounts its weapon and grenade and tells the room with the buffered calls
// "SetWeaponRPC" and "SetGrenadeRPC", and asks every copy to dress with "SetAnimators" (each
// device dresses it in its own equipped gear). A received call is checked: one weapon or grenade
// of the enumeration, or no value; anything else is dropped and logged.
class MultiplayerCharacterComponent : public SoldierComponent, public INetworkCallComponent {
public:
    static constexpr const char* SetWeaponCall = "SetWeaponRPC";
    static constexpr const char* SetGrenadeCall = "SetGrenadeRPC";
    static constexpr const char* SetAnimatorsCall = "SetAnimators";

    void onStart() override;
    void onFixedUpdate() override;
    void onUpdate() override;
    std::string GetId() override;

    void JumpDown() override;
    void SpringJump() override;
    void StopMovement() override;
    void StartImmortal() override;
    void ShowPlayer(bool isShow) override;
    void SetPlayerPosition(engine::Vec2 position) override;
    void SetWeapon(EnumWeapon enumWeapon) override;
    void SetGrenade(EnumGrenade enumGrenade) override;

    // Mount on this copy only (what the calls do on the receiving copy).
    void SetWeaponRPC(EnumWeapon enumWeapon);
    void SetGrenadeRPC(EnumGrenade enumGrenade);
    void SetAnimators();

    bool ReceiveNetworkCall(const std::string& name, const NetworkValues& values) override;

    bool IsMine() const;
    EnumWeapon WeaponKind() const { return _weaponKind; }
    EnumGrenade GrenadeKind() const { return _grenadeKind; }
    bool IsDressed() const { return _dressed; }

private:
    NetworkViewComponent* View() const;
    void Send(const char* name, const NetworkValues& values);

    EnumWeapon _weaponKind = EnumWeapon::DefaultWeapon;
    EnumGrenade _grenadeKind = EnumGrenade::DefaultGrenade;
    bool _dressed = false;
};
