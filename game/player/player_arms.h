#pragma once
#include <functional>
#include <string>

#include "game/persistence/armory_models.h"

class IPlayerComponent;

// A mounted weapon as the soldier uses it.
class IPlayerWeapon {
public:
    virtual ~IPlayerWeapon() = default;
    // The owning character; its input side's id is given to the ammunition rules.
    virtual void SetPlayerComponent(IPlayerComponent* playerComponent) = 0;
    virtual void FireStart() = 0;
    virtual void FireStop() = 0;
    // How far in front of the holder's feet, along the ground, its shots still hit: a shotgun
    // blast or a launcher's shell only close in, a bullet as far as it flies.
    virtual float Reach() const = 0;
};

// A mounted grenade thrower as the soldier uses it.
class IPlayerGrenadeThrower {
public:
    virtual ~IPlayerGrenadeThrower() = default;
    virtual void ThrowGrenade() = 0;
};

// How a character that has just started takes up its equipped weapon and grenade. The
// weapons' side registers the step that also sets their ammunition; until one is registered
// the kinds are only mounted on the character.
class PlayerArmsManager {
public:
    using ArmStep = std::function<void(EnumWeapon, EnumGrenade, const std::string& id)>;

    static void SetArmStep(ArmStep step);
    static void Arm(EnumWeapon enumWeapon, EnumGrenade enumGrenade, const std::string& id);
};

// Template names of the mountable weapons and grenade throwers (assets/templates/...).
// A value outside the enumeration takes the default item's template.
std::string WeaponTemplateName(EnumWeapon enumWeapon);
std::string GrenadeThrowerTemplateName(EnumGrenade enumGrenade);
