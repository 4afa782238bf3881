#pragma once
#include <cstddef>

#include "engine/core/object.h"

// The equipment screen and its cards: each redraws itself from the stored armory lists.
class IEquipComponent {
public:
    virtual ~IEquipComponent() = default;
    virtual void UpdateEquip() = 0;
};

// What of the equipment screen is on screen: the screen and the cards of the tab shown
// register while enabled, and an equip action redraws them all.
class EquipManager {
public:
    static void AddEquipComponent(engine::Ref<IEquipComponent> component);
    static void RemoveEquipComponent(engine::Ref<IEquipComponent> component);
    // Redraws every registered component in registration order; one that leaves or is
    // destroyed during the walk is skipped.
    static void UpdateEquipItems();

    static std::size_t CountEquipComponents();
    static void ResetForTests();
};
