#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "game/app/database/database_models.h"
#include "game/stage/enum_powerup.h"

// A power-up stock display: told the stock of each kind after every change.
class IPowerupComponent {
public:
    virtual ~IPowerupComponent() = default;
    virtual void UpdatePlusHealth(int count) = 0;
    virtual void UpdatePlusDamage(int count) = 0;
    virtual void UpdatePlusLife(int count) = 0;
};

// The power-up stock (PlusHealth, PlusDamage, PlusLife in the player data), the three slots
// filled on the stage briefing, and the bonuses the slots give while a stage is played.
// The slots live for the whole run and are emptied only when the briefing opens again, so a
// retry of a stage keeps them without taking from the stock again.
//
// Errors: a slot index outside 0 to 2 throws std::out_of_range, and so does a kind with no
// Powerup row; a stored stock that is not a whole number throws std::invalid_argument.
class PowerupManager {
public:
    static constexpr int SlotCount = 3;

    // Displays are held weakly; a destroyed one is dropped from the list.
    static void AddPowerupComponent(engine::Ref<IPowerupComponent> powerupComponent);
    static void RemovePowerupComponent(engine::Ref<IPowerupComponent> powerupComponent);

    static void ClearEquippedPowerUps();
    // Puts the row of `kind` into slot `index`, replacing what it held.
    static void EquipPowerup(EnumPowerup kind, int index);
    static void RemovePowerup(int index);
    // The row in slot `index`, or nothing for an empty slot.
    static std::optional<PowerUpModel> GetEquippedPowerup(int index);
    // How many slots hold `kind`.
    static int GetEquippedCount(EnumPowerup kind);

    // The first Powerup row of the kind, and its Value and Cost.
    static PowerUpModel GetPowerupModel(EnumPowerup kind);
    static int GetValue(EnumPowerup kind);
    static int GetCost(EnumPowerup kind);

    // The bonuses in force: the Value of each slot holding that kind, summed.
    static int GetTotalHealth();
    static int GetTotalDamage();
    static int GetTotalLives();

    // The stock of the kind; 0 for a value outside the three kinds.
    static int GetCount(EnumPowerup kind);
    // Add `amount` (negative takes) to the stock, save it, then UpdatePowerup().
    static void AddPlusHealth(int amount);
    static void AddPlusDamage(int amount);
    static void AddPlusLife(int amount);
    // Takes the slotted power-ups out of the stock when a stage starts from the briefing:
    // health first, then damage, then lives. The slots keep their contents.
    static void ConsumeEquippedPowerups();

    // Tells every live display the stock of each kind, in registration order.
    static void UpdatePowerup();

    static std::vector<IPowerupComponent*> GetPowerupComponents();
    static void ResetForTests();

private:
    static int totalOf(EnumPowerup kind);
    static void addStock(EnumPowerup kind, int amount);

    static std::vector<engine::Ref<IPowerupComponent>> _powerupComponents;
    static std::array<std::optional<PowerUpModel>, SlotCount> equippedPowerups;
};
