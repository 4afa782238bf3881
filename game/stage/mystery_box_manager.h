#pragma once
#include "engine/core/object.h"
#include "game/app/database/database_models.h"

// The window that reveals what a mystery box held.
class IMysteryBoxCollectComponent {
public:
    virtual ~IMysteryBoxCollectComponent() = default;
    virtual void Open(PowerUpModel powerUpModel) = 0;
};

// Draws the content of a bought mystery box: extra health or extra damage with equal odds
// (never an extra life), and hands its Powerup row to the reveal window, which credits it.
class MysteryBoxManager {
public:
    // The window is held weakly: once destroyed, a box opened has no window to go to (logged).
    static void SetMysteryBoxCollectComponent(engine::Ref<IMysteryBoxCollectComponent> component);
    // True while a live reveal window is registered: a box can be bought only then, since the
    // window is what credits it.
    static bool HasMysteryBoxCollectComponent();
    static void Open();

    static void ResetForTests();

private:
    static engine::Ref<IMysteryBoxCollectComponent> _mysteryBoxCollectComponent;
};
