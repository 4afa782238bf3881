#pragma once
#include "engine/core/component.h"
#include "game/stage/powerup_manager.h"
#include "game/stage/stage_widgets.h"

// The power-up stock counters: show the stock of each kind while enabled.
class PowerupComponent : public engine::Component, public IPowerupComponent {
public:
    TextWidget plusHealthText;
    TextWidget plusDamageText;
    TextWidget plusLifeText;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void UpdatePlusHealth(int count) override;
    void UpdatePlusDamage(int count) override;
    void UpdatePlusLife(int count) override;
};
