#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/combat/health_manager.h"

namespace engine {
class UISlider;
class UIText;
class UIImage;
}  // namespace engine

// The stage's health bar: a slider, a "2/3" text and the equipped helmet's picture.
class HealthComponent : public engine::Component, public IHealthComponent {
public:
    // Entity paths from this entity to the widgets ("" is this entity).
    std::string healthSlider = "HealthSlider";
    std::string healthText = "HealthText";
    std::string headImage = "HeadImage";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;

    void SetHealth(int healthValue) override;

private:
    engine::UISlider* slider() const;
    engine::UIText* text() const;
    engine::UIImage* image() const;
};
