/*
 * Changes the balance by reading the stored text, adding with saturation, writing the sum back as
 * text and then telling the displays. With no cached balance, each read parses the store again,
 * and a bad text throws before anything is written. The display list holds weak references, purged
 * when displays are added or removed and after each round of updates.
 */
#include "game/stage/gold_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/persistence/player_data_manager.h"
#include "game/stage/saturating_int.h"

std::vector<engine::Ref<IGoldComponent>> GoldManager::_goldComponents;

namespace {

int32_t readStoredGold() {
    const std::string text = PlayerDataManager::GetValue(EnumPlayerDetails::Gold);
    try {
        return PlayerDataManager::ParseInt(text);
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("The stored gold \"" + text + "\" is not a whole number");
    } catch (const std::out_of_range&) {
        // Both parse failures leave as the same exception type, so callers have a single one to
        // catch.
        throw std::invalid_argument("The stored gold \"" + text + "\" is not a whole number");
    }
}

void dropDead(std::vector<engine::Ref<IGoldComponent>>& list) {
    std::erase_if(list, [](const engine::Ref<IGoldComponent>& ref) { return !ref; });
}

}  // namespace

void GoldManager::AddGoldComponent(engine::Ref<IGoldComponent> goldComponent) {
    dropDead(_goldComponents);
    if (!goldComponent) return;
    // A display listed twice would be told twice for each change.
    if (std::find(_goldComponents.begin(), _goldComponents.end(), goldComponent) != _goldComponents.end()) return;
    _goldComponents.push_back(goldComponent);
}

void GoldManager::RemoveGoldComponent(engine::Ref<IGoldComponent> goldComponent) {
    std::erase(_goldComponents, goldComponent);
    dropDead(_goldComponents);
}

void GoldManager::AddGold(int value) {
    const int32_t sum = SaturatingAdd(readStoredGold(), value);
    PlayerDataManager::SetValue(EnumPlayerDetails::Gold, std::to_string(sum));
    UpdatePlayerGold();
}

// A value of -50 becomes 0, which still writes the unchanged balance and refreshes the displays.
void GoldManager::AddReward(int value) { AddGold(std::max(value, 0)); }

bool GoldManager::AddGold(int value, PlayerDataBatch alongside) {
    const int32_t sum = SaturatingAdd(readStoredGold(), value);
    alongside.emplace_back(EnumPlayerDetails::Gold, std::to_string(sum));
    const bool saved = PlayerDataManager::SetValues(alongside);
    // The displays are told whether or not the write succeeded; the result only goes back to the
    // caller.
    UpdatePlayerGold();
    return saved;
}

void GoldManager::AddReward(int value, PlayerDataBatch record) { AddGold(std::max(value, 0), std::move(record)); }

int GoldManager::GetGold() { return readStoredGold(); }

bool GoldManager::CanAfford(int price) { return GetGold() >= price; }

void GoldManager::UpdatePlayerGold() {
    // A display may register or leave while it is told; work on a snapshot.
    const auto displays = _goldComponents;
    for (const auto& display : displays) {
        // The balance is read anew for each display, so if one changes the gold while being told,
        // those after it get the newer value. The snapshot holds weak references too, so a display
        // destroyed midway yields null and is skipped.
        if (IGoldComponent* component = display.get()) component->UpdatePlayerGold(readStoredGold());
    }
    dropDead(_goldComponents);
}

std::vector<IGoldComponent*> GoldManager::GetGoldComponents() {
    std::vector<IGoldComponent*> live;
    for (const auto& display : _goldComponents) {
        if (IGoldComponent* component = display.get()) live.push_back(component);
    }
    return live;
}

void GoldManager::ResetForTests() { _goldComponents.clear(); }
