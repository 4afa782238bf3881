/*
 * Decides whether stored player values can be used, by trying to read them the way the game would.
 * A key is mapped to a kind, and the kind selects the parser and the range checks to run on the
 * entry's text. Nothing is changed or returned: a value passes when no exception is thrown. The
 * record check applies this to each entry whose key is in the enumeration and adds the entry's
 * position to the message. The kinds also choose default values in PlayerDataManager, so a key's
 * kind affects both checking and creation.
 */
#include "game/persistence/player_data_checks.h"

#include <set>
#include <stdexcept>

#include "game/persistence/armory_models.h"
#include "game/persistence/credited_purchase_models.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/stage_star_models.h"

PlayerDataValueKind PlayerDataValueKindOf(EnumPlayerDetails key) {
    using Kind = PlayerDataValueKind;
    switch (key) {
        case EnumPlayerDetails::LivesCount:
        case EnumPlayerDetails::Gold:
        case EnumPlayerDetails::World:
        case EnumPlayerDetails::Stage:
        case EnumPlayerDetails::TotalEnemyKills:
        case EnumPlayerDetails::TotalRescues:
        case EnumPlayerDetails::CurrentEnemyKills:
        case EnumPlayerDetails::CurrentRescues:
        case EnumPlayerDetails::PlusHealth:
        case EnumPlayerDetails::PlusDamage:
        case EnumPlayerDetails::PlusLife:
            return Kind::Integer;
        case EnumPlayerDetails::HasRateGame:
        case EnumPlayerDetails::IsTutorial:
            return Kind::Boolean;
        case EnumPlayerDetails::DailyFacebookShareTime:
        case EnumPlayerDetails::DailyWatchAdTime:
        case EnumPlayerDetails::DailyLeaderboardKillsRewardTime:
        case EnumPlayerDetails::DailyLeaderboardRescuesRewardTime:
        case EnumPlayerDetails::DailyLeaderboardCoinsRewardTime:
            return Kind::Time;
        case EnumPlayerDetails::ArmoryWeapon: return Kind::WeaponList;
        case EnumPlayerDetails::ArmoryGrenade: return Kind::GrenadeList;
        case EnumPlayerDetails::ArmoryHead: return Kind::HeadList;
        case EnumPlayerDetails::ArmoryBody: return Kind::BodyList;
        case EnumPlayerDetails::ArmoryArms: return Kind::ArmsList;
        case EnumPlayerDetails::ArmoryFeet: return Kind::FeetList;
        case EnumPlayerDetails::StageStar: return Kind::StageStarList;
        case EnumPlayerDetails::CreditedPurchaseIds: return Kind::CreditedPurchaseList;
        // Takes in free-text keys and numbers outside the enumeration. A key added to the
        // enumeration without a case here also lands on Text and passes unchecked.
        default: return Kind::Text;
    }
}

std::string PlayerDataKeyName(EnumPlayerDetails key) {
    // ToString is used only for numbers the enumeration knows; others are shown by number.
    if (EnumPlayerDetailsFromInt(static_cast<int32_t>(key))) return ToString(key);
    return "key " + std::to_string(static_cast<int32_t>(key));
}

namespace {

// Both ends are allowed. With 1 to 5, a value of 6 gives a message ending in "6 is not 1 to 5".
void RequireWithin(const std::string& what, int32_t value, int32_t lowest, int32_t highest) {
    if (value >= lowest && value <= highest) return;
    throw std::invalid_argument(what + " " + std::to_string(value) + " is not " + std::to_string(lowest) + " to " +
                                std::to_string(highest));
}

void CheckInteger(EnumPlayerDetails key, const std::string& value) {
    // Text that is not a whole 32-bit number already throws here, before a range is looked at.
    const int32_t number = PlayerDataManager::ParseInt(value);
    switch (key) {
        case EnumPlayerDetails::World: RequireWithin("World", number, 1, CampaignWorlds); break;
        case EnumPlayerDetails::Stage: RequireWithin("Stage", number, 1, CampaignStagesPerWorld); break;
        default:
            if (number < 0) throw std::invalid_argument(PlayerDataKeyName(key) + " " + value + " is below 0");
            break;
    }
}

// A template because weapon and grenade entries are different types; all it needs of an entry is a
// Level.
template <class Entries>
void CheckLevels(const Entries& entries) {
    for (const auto& entry : entries) RequireWithin("the level", entry.Level, 1, ArmoryLevels);
}

void CheckStageStars(const StageStarListModel& list) {
    for (const auto& entry : list.StageStarModels) {
        RequireWithin("the star entry's World", entry.World, 1, CampaignWorlds);
        RequireWithin("the star entry's Stage", entry.Stage, 1, CampaignStagesPerWorld);
        // Zero stars is accepted, unlike World and Stage, which start at 1.
        RequireWithin("the star entry's Stars", entry.Stars, 0, StageStarsMax);
    }
}

}  // namespace

// The parsed results are dropped on purpose: parsing is the test, and the parser's exception is
// the refusal. Weapons, grenades and stars get range checks as well, while the other lists only
// have to be readable.
void CheckPlayerDataValue(EnumPlayerDetails key, const std::string& value) {
    using Kind = PlayerDataValueKind;
    switch (PlayerDataValueKindOf(key)) {
        case Kind::Integer: CheckInteger(key, value); break;
        case Kind::Boolean: PlayerDataManager::ParseBool(value); break;
        case Kind::WeaponList: CheckLevels(ArmoryWeaponListModel::FromJson(value).ArmoryWeaponModels); break;
        case Kind::GrenadeList: CheckLevels(ArmoryGrenadeListModel::FromJson(value).ArmoryGrenadeModels); break;
        case Kind::HeadList: ArmoryHeadListModel::FromJson(value); break;
        case Kind::BodyList: ArmoryBodyListModel::FromJson(value); break;
        case Kind::ArmsList: ArmoryArmsListModel::FromJson(value); break;
        case Kind::FeetList: ArmoryFeetListModel::FromJson(value); break;
        case Kind::StageStarList: CheckStageStars(StageStarListModel::FromJson(value)); break;
        case Kind::CreditedPurchaseList: CreditedPurchaseListModel::FromJson(value); break;
        case Kind::Time:
        case Kind::Text: break;
    }
}

void CheckPlayerDataRecord(const PlayerDataModel& record) {
    std::set<EnumPlayerDetails> seen;
    std::size_t position = 0;
    for (const auto& entry : record.PlayerDataDetails) {
        // Counted before any entry is skipped, so the number in a message is the entry's 1-based
        // place in the whole record.
        ++position;
        const EnumPlayerDetails key = entry.EnumPlayerDetails;
        if (!EnumPlayerDetailsFromInt(static_cast<int32_t>(key))) continue;  // kept as it is
        const std::string where = "entry " + std::to_string(position);
        // The manager's Find stops at the first entry with a key, so a second one would never be
        // read. Keys outside the enumeration are skipped above and may repeat.
        if (!seen.insert(key).second) {
            throw std::invalid_argument(where + ": " + PlayerDataKeyName(key) + " appears twice");
        }
        try {
            CheckPlayerDataValue(key, entry.Value);
        } catch (const std::invalid_argument& error) {
            // Adds the place to the reason: a third entry holding Gold as -5 reports "entry 3
            // (Gold): Gold -5 is below 0".
            throw std::invalid_argument(where + " (" + PlayerDataKeyName(key) + "): " + error.what());
        }
    }
}
