#pragma once
#include <string>

#include "engine/core/object.h"
#include "game/persistence/armory_models.h"

// The stage's grenade stock display.
class IGrenadeAmmoComponent {
public:
    virtual ~IGrenadeAmmoComponent() = default;
    virtual void SetGrenadeCount(int value) = 0;
    virtual void SetMaxGrenadeCount(int grenadeCount) = 0;
};

// The player's grenade stock and its display. There is no unlimited stock.
class GrenadeManager {
public:
    static constexpr int InitialGrenadeCount = 3;

    // The display slot is weak: a destroyed display counts as none.
    static void SetGrenadeComponent(engine::Ref<IGrenadeAmmoComponent> grenadeAmmoComponent);

    // The character with that id mounts the thrower of that kind, and the stock becomes the
    // kind's count at the player's upgrade level.
    static void SetGrenade(EnumGrenade enumGrenade, const std::string& id);
    // True when the character with that id is live and SetGrenade last gave it that kind.
    static bool IsMounted(EnumGrenade enumGrenade, const std::string& id);
    static int GetGrenadeAmmoValue(EnumGrenade enumGrenade);
    // Stores the stock and shows it; the display's maximum is left as it is.
    static void SetGrenadeCount(int value);
    static int GetGrenadeCount();
    static bool HasGrenade();
    // One grenade less, when there is one.
    static void DeductGrenadeCount();

    // Back to the state of a fresh run: stock 3, no display.
    static void ResetForTests();
};
