#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/stage/mystery_box_manager.h"

namespace engine {
class Entity;
}

// The window that reveals a bought mystery box: the box opens, the power-up (already credited
// to the stock) rises out of it with its description and value, then the close button shows.
class MysteryBoxCollectComponent : public engine::Component, public IMysteryBoxCollectComponent {
public:
    static constexpr float RevealDelay = 1.0f;
    static constexpr float RevealTime = 0.5f;
    static constexpr float RiseDistance = 100.0f;

    // Entity paths from this entity ("" is this entity).
    std::string plusHealthImage = "Panel/PowerupContainer/PlusHealthImage";
    std::string plusDamageImage = "Panel/PowerupContainer/PlusDamageImage";
    std::string mysteryBoxAnimator = "Panel/MysteryBox";
    std::string closeButton = "Panel/CloseButton";
    std::string panel = "Panel";
    std::string powerupContainer = "Panel/PowerupContainer";
    std::string powerUpDescription = "Panel/PowerupContainer/PowerUpDescription";
    std::string powerUpValue = "Panel/PowerupContainer/PowerUpValue";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    void Open(PowerUpModel powerUpModel) override;
    void OnClickCloseButton();

private:
    engine::Entity* Find(const std::string& path) const;
    void SetShown(const std::string& path, bool shown) const;
    static void Credit(const PowerUpModel& powerUpModel);

    // Where the container rests when revealed; each reveal rises to it from below.
    engine::Vec2 _containerRestPosition;
};
