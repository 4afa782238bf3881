/*
 * Holds the slots in memory and the stock in the player data. The slots are static and store
 * copies of Powerup rows, and the totals are computed from them on demand; the stock is read and
 * written as text through PlayerDataManager. Stock changes go through addStock, which stores the
 * new number before it tells the registered displays, because they are given what is read back.
 */
#include "game/stage/powerup_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/app/database/database_query_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/stage/saturating_int.h"

std::vector<engine::Ref<IPowerupComponent>> PowerupManager::_powerupComponents;
std::array<std::optional<PowerUpModel>, PowerupManager::SlotCount> PowerupManager::equippedPowerups;

namespace {

// Maps a kind to the player-data key of its stock; a number cast to the enum that matches no case
// falls out of the switch and gives nullopt.
std::optional<EnumPlayerDetails> stockKey(EnumPowerup kind) {
    switch (kind) {
        case EnumPowerup::PlusHealth: return EnumPlayerDetails::PlusHealth;
        case EnumPowerup::PlusDamage: return EnumPlayerDetails::PlusDamage;
        case EnumPowerup::PlusLife: return EnumPlayerDetails::PlusLife;
    }
    return std::nullopt;
}

// Turns a parse failure into invalid_argument with the key and the stored text, so the message
// shows which entry is bad.
int32_t readStock(EnumPlayerDetails key) {
    const std::string text = PlayerDataManager::GetValue(key);
    try {
        return PlayerDataManager::ParseInt(text);
    } catch (const std::exception&) {
        throw std::invalid_argument(std::string("The stored ") + ToString(key) + " stock \"" + text +
                                    "\" is not a whole number");
    }
}

void checkSlot(int index) {
    if (index < 0 || index >= PowerupManager::SlotCount) {
        throw std::out_of_range("Power-up slot " + std::to_string(index) + " does not exist");
    }
}

void dropDead(std::vector<engine::Ref<IPowerupComponent>>& list) {
    std::erase_if(list, [](const engine::Ref<IPowerupComponent>& ref) { return !ref; });
}

}  // namespace

void PowerupManager::AddPowerupComponent(engine::Ref<IPowerupComponent> powerupComponent) {
    dropDead(_powerupComponents);
    if (!powerupComponent) return;
    // A display added twice is kept once, so an update reaches it once and one removal is enough.
    if (std::find(_powerupComponents.begin(), _powerupComponents.end(), powerupComponent) != _powerupComponents.end()) return;
    _powerupComponents.push_back(powerupComponent);
}

void PowerupManager::RemovePowerupComponent(engine::Ref<IPowerupComponent> powerupComponent) {
    std::erase(_powerupComponents, powerupComponent);
    dropDead(_powerupComponents);
}

void PowerupManager::ClearEquippedPowerUps() { equippedPowerups.fill(std::nullopt); }

void PowerupManager::EquipPowerup(EnumPowerup kind, int index) {
    checkSlot(index);
    // The row is looked up before the slot changes: if the kind has no row, the exception leaves
    // the slot as it was.
    equippedPowerups[index] = GetPowerupModel(kind);
}

void PowerupManager::RemovePowerup(int index) {
    checkSlot(index);
    equippedPowerups[index].reset();
}

std::optional<PowerUpModel> PowerupManager::GetEquippedPowerup(int index) {
    checkSlot(index);
    return equippedPowerups[index];
}

int PowerupManager::GetEquippedCount(EnumPowerup kind) {
    return static_cast<int>(std::count_if(equippedPowerups.begin(), equippedPowerups.end(), [kind](const auto& slot) {
        return slot && slot->Type == static_cast<int>(kind);
    }));
}

PowerUpModel PowerupManager::GetPowerupModel(EnumPowerup kind) {
    for (const PowerUpModel& row : DatabaseQueryManager::GetPowerupModels()) {
        if (row.Type == static_cast<int>(kind)) return row;
    }
    throw std::out_of_range("No Powerup row of type " + std::to_string(static_cast<int>(kind)));
}

int PowerupManager::GetValue(EnumPowerup kind) { return GetPowerupModel(kind).Value; }

int PowerupManager::GetCost(EnumPowerup kind) { return GetPowerupModel(kind).Cost; }

int PowerupManager::totalOf(EnumPowerup kind) {
    const int count = GetEquippedCount(kind);
    // Multiplies in 64 bits so the product cannot overflow before it is saturated: three slots of
    // Value 20 give 60. With no slot of the kind the row is not looked up, so a missing row does
    // not throw here.
    return count == 0 ? 0 : SaturatingAdd(0, static_cast<int64_t>(count) * GetValue(kind));
}

int PowerupManager::GetTotalHealth() { return totalOf(EnumPowerup::PlusHealth); }

int PowerupManager::GetTotalDamage() { return totalOf(EnumPowerup::PlusDamage); }

int PowerupManager::GetTotalLives() { return totalOf(EnumPowerup::PlusLife); }

int PowerupManager::GetCount(EnumPowerup kind) {
    const auto key = stockKey(kind);
    return key ? readStock(*key) : 0;
}

// Reads, adds, clamps, saves and announces in that order: a stock of 2 with amount -3 is stored as
// 0, and with amount 1 as 3. A kind with no key changes nothing and updates no display.
void PowerupManager::addStock(EnumPowerup kind, int amount) {
    const auto key = stockKey(kind);
    if (!key) return;
    // A stock is a count: taking more than there is leaves none (a stored stock below 0 would
    // make the save unreadable at the next start).
    PlayerDataManager::SetValue(*key, std::to_string(std::max(0, SaturatingAdd(readStock(*key), amount))));
    UpdatePowerup();
}

void PowerupManager::AddPlusHealth(int amount) { addStock(EnumPowerup::PlusHealth, amount); }

void PowerupManager::AddPlusDamage(int amount) { addStock(EnumPowerup::PlusDamage, amount); }

void PowerupManager::AddPlusLife(int amount) { addStock(EnumPowerup::PlusLife, amount); }

// Slots holding health, health and damage take 2 health, 1 damage and 0 lives. Each of the three
// calls saves and refreshes the displays, even when its count is 0.
void PowerupManager::ConsumeEquippedPowerups() {
    AddPlusHealth(-GetEquippedCount(EnumPowerup::PlusHealth));
    AddPlusDamage(-GetEquippedCount(EnumPowerup::PlusDamage));
    AddPlusLife(-GetEquippedCount(EnumPowerup::PlusLife));
}

void PowerupManager::UpdatePowerup() {
    // Iterates over a copy, because a display that registers or unregisters during its update
    // would invalidate iterators into the live list.
    const auto displays = _powerupComponents;
    for (const auto& display : displays) {
        if (IPowerupComponent* component = display.get()) {
            component->UpdatePlusHealth(GetCount(EnumPowerup::PlusHealth));
            component->UpdatePlusDamage(GetCount(EnumPowerup::PlusDamage));
            component->UpdatePlusLife(GetCount(EnumPowerup::PlusLife));
        }
    }
    dropDead(_powerupComponents);
}

std::vector<IPowerupComponent*> PowerupManager::GetPowerupComponents() {
    std::vector<IPowerupComponent*> live;
    for (const auto& display : _powerupComponents) {
        if (IPowerupComponent* component = display.get()) live.push_back(component);
    }
    return live;
}

void PowerupManager::ResetForTests() {
    _powerupComponents.clear();
    ClearEquippedPowerUps();
}
