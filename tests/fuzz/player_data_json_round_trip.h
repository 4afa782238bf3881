#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/persistence/armory_models.h"
#include "game/persistence/credited_purchase_models.h"
#include "game/persistence/player_data_checks.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/stage_star_models.h"

// What must hold for any text given to the player data's JSON readers: each either refuses it
// with std::invalid_argument or reads it, and what it read is written and read back the same.
// Returns what went wrong, or an empty text. Shared by the fuzz target and the corpus replay.
namespace player_data_json_round_trip {

inline std::string Record(std::string_view text) {
    std::string first;
    try {
        first = PlayerDataManager::EncodePlayerDataJson(*PlayerDataManager::DecodePlayerDataJson(text));
    } catch (const std::invalid_argument&) {
        return "";
    }
    try {
        const std::string second = PlayerDataManager::EncodePlayerDataJson(*PlayerDataManager::DecodePlayerDataJson(first));
        return second == first ? "" : "the record changed when written and read again";
    } catch (const std::invalid_argument& error) {
        return std::string("an accepted record was refused once written: ") + error.what();
    }
}

template <class Model>
std::string ListOf(std::string_view text, const char* name) {
    Model list;
    try {
        list = Model::FromJson(text);
    } catch (const std::invalid_argument&) {
        return "";
    }
    try {
        return Model::FromJson(list.ToJson()) == list ? "" : std::string(name) + " changed when written and read again";
    } catch (const std::invalid_argument& error) {
        return std::string(name) + " was refused once written: " + error.what();
    }
}

// A value check only refuses, with std::invalid_argument.
inline std::string Values(const std::string& text) {
    for (int32_t number = 0; number < EnumPlayerDetailsCount; ++number) {
        try {
            CheckPlayerDataValue(static_cast<EnumPlayerDetails>(number), text);
        } catch (const std::invalid_argument&) {
        }
    }
    return "";
}

inline std::string Everything(std::string_view text) {
    for (const std::string& problem :
         {Record(text), ListOf<ArmoryWeaponListModel>(text, "the weapon list"),
          ListOf<ArmoryGrenadeListModel>(text, "the grenade list"), ListOf<ArmoryHeadListModel>(text, "the head list"),
          ListOf<ArmoryBodyListModel>(text, "the body list"), ListOf<ArmoryArmsListModel>(text, "the arms list"),
          ListOf<ArmoryFeetListModel>(text, "the feet list"), ListOf<StageStarListModel>(text, "the stage star list"),
          ListOf<CreditedPurchaseListModel>(text, "the credited purchase list"),
          Values(std::string(text))}) {
        if (!problem.empty()) return problem;
    }
    return "";
}

}  // namespace player_data_json_round_trip
