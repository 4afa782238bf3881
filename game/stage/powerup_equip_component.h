#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/stage/enum_powerup.h"
#include "game/stage/powerup_manager.h"

namespace engine {
class Entity;
}
class PowerupStorageComponent;

// The three power-up slots of the stage briefing. Each slot button's child 0 is its icon and
// child 1 its empty-slot marker. Opening the briefing empties the slots; pressing a slot opens
// the picker for it, and a filled slot's icon shows the picture of the kind it holds (the
// sprites are "atlas:sprite" names).
class PowerupEquipComponent : public engine::Component {
public:
    // Entity paths (from this entity, else from the scene root): one slot button per slot,
    // and the picker's entity.
    std::vector<std::string> powerupButtons;
    std::string powerupStorage;
    std::string plusHealthSprite;
    std::string plusDamageSprite;
    std::string plusLivesSprite;

    void OnClickPowerupButton(int index);
    void OnSelectPowerup(int index, EnumPowerup kind);

    // The sprite on the slot's icon ("" while the slot was not filled on this briefing).
    const std::string& GetSlotIconSprite(int index) const;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;

private:
    engine::Entity* resolve(const std::string& path) const;
    engine::Entity* slotButton(int index) const;
    PowerupStorageComponent* picker() const;

    std::array<std::string, PowerupManager::SlotCount> _slotIconSprites;
};
