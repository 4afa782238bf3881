/*
 * Builds the JSON that tells how a run stands, with a hash of the world. Much of it is read from
 * the game's managers at the moment of the call. The gold before the stage and the dialog texts
 * have to be collected while the run goes on, and sit in function statics that last as long as the
 * process. So StartRunSummary must come before the first dialog, and NoteGoldBeforeStage at the
 * stage start, without which StageResultName answers "none". The stage log asks StageResultName
 * too, to notice when a stage ends.
 */
#include "game/app/boot/run_summary.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/ui_text.h"
#include "game/app/boot/stage_log.h"
#include "game/app/boot/ui_script_runner.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/app/popup_manager.h"
#include "game/combat/health_manager.h"
#include "game/arena/arena_report.h"
#include "game/armory/armory_slot.h"
#include "game/armory/boxes/armory_box_manager.h"
#include "game/combat/lives_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/player/player_manager.h"
#include "game/stage/game_over_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/level_reward_manager.h"

namespace {
// The 64-bit FNV-1a hash: each byte is xored in before the multiplication. The order of the calls
// matters, so changing what Visit feeds in, or its order, changes every hash.
class Fnv1a {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ull;
        }
    }
    // Includes the terminating zero, so that "ab" then "c" does not feed the same bytes as "a"
    // then "bc".
    void text(const std::string& s) { bytes(s.c_str(), s.size() + 1); }
    // Hashes the eight bytes as they lie in memory, so the value depends on the machine's byte
    // order.
    void number(std::int64_t n) { bytes(&n, sizeof n); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// Rounds to whole thousandths, halves away from zero: 1.2346 gives 1235.
std::int64_t Milli(float v) { return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 1000.0)); }

// Walks depth first, a parent before its children. An entity queued for destruction is left out
// with its whole subtree, neither counted nor hashed.
void Visit(const engine::Entity& entity, Fnv1a& hash, std::size_t& count) {
    if (entity.destroyQueued()) return;
    ++count;
    const engine::Vec2 p = entity.position();
    hash.text(entity.name());
    // Packs both flags into one number: an active entity under an inactive parent gives 1, one
    // that is active all the way up gives 3.
    hash.number((entity.activeSelf() ? 1 : 0) | (entity.activeInHierarchy() ? 2 : 0));
    hash.number(Milli(p.x));
    hash.number(Milli(p.y));
    // The child count keeps the shape of the tree in the hash: without it, a child and a following
    // sibling with the same data would feed the same bytes.
    hash.number(static_cast<std::int64_t>(entity.childCount()));
    for (const auto& child : entity.children()) Visit(*child, hash, count);
}

std::size_t CountAndHash(const engine::Runtime& runtime, Fnv1a& hash) {
    std::size_t count = 0;
    for (const auto& root : runtime.roots()) Visit(*root, hash, count);
    return count;
}

// The same rounding as in the hash, turned back into units: 1.2346 becomes 1.235.
double Rounded(float v) { return static_cast<double>(Milli(v)) / 1000.0; }

// Empty until a stage start is noted, which StageResultName takes as "no stage played". Nothing
// here empties it again; a later stage overwrites it.
std::optional<int>& goldBeforeStage() {
    static std::optional<int> gold;
    return gold;
}

std::vector<std::string>& dialogsShown() {
    static std::vector<std::string> texts;
    return texts;
}

// The menu's gold counter as the player reads it.
nlohmann::ordered_json ShownGold(const engine::Runtime& runtime) {
    const engine::Entity* counter = runtime.find(MenuGoldTextPath);
    const auto* text = counter ? counter->getComponent<engine::UIText>() : nullptr;
    if (!text || !counter->activeInHierarchy()) return nullptr;
    try {
        std::size_t used = 0;
        const int value = std::stoi(text->text, &used);
        // std::stoi stops at the first character it cannot use, so "12a" would pass as 12. Only a
        // text used up whole counts as a number; a text that makes stoi throw falls through to the
        // same return of the plain text.
        if (used == text->text.size()) return value;
    } catch (const std::exception&) {
    }
    return text->text;
}

nlohmann::ordered_json ScriptOutcome() {
    const std::optional<UiScriptOutcome> outcome = UiScriptResult();
    if (!outcome) return nullptr;
    nlohmann::ordered_json shown;
    shown["result"] = UiScriptResultName(*outcome);
    shown["line"] = outcome->line;
    shown["message"] = outcome->message;
    return shown;
}

// The kind of the slot's first equipped entry in `record`, as the stage dressed and armed the
// soldier with it; null when the slot has none. Read from a copy: the summary writes nothing.
template <class Kind>
nlohmann::ordered_json EquippedIn(const PlayerDataModel& record) {
    for (const auto& entry : record.PlayerDataDetails) {
        if (entry.EnumPlayerDetails != ArmorySlot<Kind>::key) continue;
        try {
            auto list = ArmorySlot<Kind>::List::FromJson(entry.Value);
            if (const auto* equipped = ArmoryDatabaseManager::FindEquipped(list)) {
                return ToString(ArmorySlot<Kind>::KindOf(*equipped));
            }
        } catch (const std::exception&) {
        }
        // The first entry with the slot's key decides, even when its list cannot be read or has
        // nothing equipped.
        break;
    }
    return nullptr;
}

nlohmann::ordered_json Equipped() {
    if (!PlayerDataManager::IsInitialized()) return nullptr;
    std::shared_ptr<PlayerDataModel> record;
    try {
        // Decodes the record afresh from its JSON, once for all six slots.
        record = PlayerDataManager::DecodePlayerDataJson(PlayerDataManager::GetPlayerDataJson());
    } catch (const std::exception&) {
        return nullptr;  // a record the checks refuse has no outfit to tell
    }
    nlohmann::ordered_json equipped;
    equipped["weapon"] = EquippedIn<EnumWeapon>(*record);
    equipped["grenade"] = EquippedIn<EnumGrenade>(*record);
    equipped["head"] = EquippedIn<EnumHead>(*record);
    equipped["body"] = EquippedIn<EnumBody>(*record);
    equipped["arms"] = EquippedIn<EnumArms>(*record);
    equipped["feet"] = EquippedIn<EnumFeet>(*record);
    return equipped;
}

nlohmann::ordered_json Pickups() {
    nlohmann::ordered_json pickups = nlohmann::ordered_json::array();
    for (const ArmoryPickup& pickup : ArmoryBoxManager::GetPickups()) {
        pickups.push_back({{"slot", pickup.isWeapon ? "weapon" : "grenade"}, {"item", pickup.kind}, {"ammo", pickup.ammo}});
    }
    return pickups;
}

// The kind of character the stage is played with ("PlayerComponent", "PlayerChopperComponent").
nlohmann::ordered_json PlayerComponentName() {
    if (!PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId)) return nullptr;
    const engine::Entity* player = PlayerManager::GetPlayerTransform(ConstantsManager::LocalPlayerId);
    // Casts across from the game's interface to the engine's component, which has the type name. A
    // null player, or a character that is not a component, ends as null.
    const auto* character = player ? dynamic_cast<const engine::Component*>(player->getComponent<IPlayerComponent>()) : nullptr;
    if (!character) return nullptr;
    return character->typeName();
}

const char* GameStateName(EnumGameState state) {
    switch (state) {
        case EnumGameState::MainMenu: return "MainMenu";
        case EnumGameState::Playing: return "Playing";
        case EnumGameState::GameOver: return "GameOver";
        case EnumGameState::Multiplayer: return "Multiplayer";
    }
    // Reached only by a value outside the four cases.
    return "Unknown";
}
}  // namespace

void StartRunSummary() {
    PopUpManager::SetShownListener([](EnumPopUp, const std::string& text) { dialogsShown().push_back(text); });
}

void NoteGoldBeforeStage(int gold) { goldBeforeStage() = gold; }

std::string StageResultName() {
    // Both conditions are needed: without a noted gold the answer stays "none" even in the
    // GameOver state.
    if (!goldBeforeStage() || GameManager::GetEnumGameState() != EnumGameState::GameOver) return "none";
    // A win stores its results at once, and stays a win when a shot still in flight takes
    // the last life afterwards; a loss is the last life gone.
    if (GameOverManager::IsResultsStored()) return "success";
    // Before the results are stored, a life left at game over already reads as "success"; the
    // stage log waits for the stored results before it records a win.
    return LivesManager::HasLife() ? "success" : "fail";
}

// Uses the same walk as the summary, so for the same world it equals the summary's "worldHash";
// the count is dropped.
std::uint64_t WorldHash(const engine::Runtime& runtime) {
    Fnv1a hash;
    CountAndHash(runtime, hash);
    return hash.value();
}

std::string RunSummaryJson(engine::Application& app) {
    engine::Runtime& runtime = app.runtime();
    Fnv1a hash;
    const std::size_t entities = CountAndHash(runtime, hash);
    // Sixteen digits and the terminating zero; the format pads with zeros on the left.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash.value()));

    nlohmann::ordered_json summary;
    summary["scene"] = runtime.scenes().currentSceneName();
    summary["world"] = GameManager::GetCurrentWorld();
    summary["stage"] = GameManager::GetCurrentStage();
    summary["frames"] = engine::Time::frameCount();  // also for games stepped by hand (tests)
    summary["fixedSteps"] = engine::Time::fixedStepCount();
    summary["gameSeconds"] = std::round(engine::Time::time() * 1000.0) / 1000.0;
    summary["state"] = GameStateName(GameManager::GetEnumGameState());
    const std::string result = StageResultName();
    summary["result"] = result;
    summary["resultsStored"] = GameOverManager::IsResultsStored();
    summary["stars"] = result == "success" ? LevelRewardManager::GetStageStars() : 0;
    summary["kills"] = LevelRewardManager::GetEnemyCount();
    summary["rescues"] = LevelRewardManager::GetPrisonerCount();
    summary["coins"] = LevelRewardManager::GetGoldCount();
    // Written as an if because an int and nullptr have no common type for a conditional
    // expression.
    if (goldBeforeStage()) {
        summary["goldBefore"] = *goldBeforeStage();
    } else {
        summary["goldBefore"] = nullptr;
    }
    try {
        summary["goldAfter"] = GoldManager::GetGold();
    } catch (const std::exception&) {
        summary["goldAfter"] = nullptr;  // no readable save
    }
    summary["lives"] = LivesManager::GetLife();
    summary["health"] = HealthManager::GetHealth();
    summary["equipped"] = Equipped();
    summary["pickups"] = Pickups();
    if (PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId)) {
        const engine::Vec2 p = PlayerManager::GetPlayerTransform(ConstantsManager::LocalPlayerId)->position();
        summary["player"] = {{"x", Rounded(p.x)}, {"y", Rounded(p.y)}};
    } else {
        summary["player"] = nullptr;
    }
    // Without an arena the key is missing altogether, not null.
    if (ArenaReport::Used()) summary["arena"] = ArenaReport::Json();
    summary["playerComponent"] = PlayerComponentName();
    summary["entities"] = entities;
    summary["worldHash"] = hex;
    summary["dialogs"] = dialogsShown();
    summary["gold"] = ShownGold(runtime);
    summary["uiScript"] = ScriptOutcome();
    summary["stages"] = StageLog::Json();
    return summary.dump();
}
