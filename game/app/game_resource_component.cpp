/*
 * Loads the registry's JSON into typed tables and answers lookups from them. onCreate lets the
 * first instance read its file, passes the text to LoadTables, and only then publishes the
 * component through Instance() and GameResourceManager. The parse helpers are strict about keys
 * and types and throw ContentError with the file, table and entry, while an asset field may be
 * left out. Lookups are lenient instead: a missing record is logged and yields an empty reference,
 * so play goes on.
 */
#include "game/app/game_resource_component.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/platform/bounded_json.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/scene/field_reader.h"
#include "game/app/game_resource_manager.h"

namespace {
using nlohmann::json;

// Built on first use, so it is ready whenever Instance() is first called. It stays empty until a
// registry has finished onCreate.
engine::Ref<GameResourceComponent>& instanceSlot() {
    static engine::Ref<GameResourceComponent> instance;
    return instance;
}

// Turns a key's text into its enumerator by comparing it with ToString of the values 0 to Count -
// 1. Count is given by hand at each call, so an enumerator added to the enum stays unknown here
// until that number is raised.
template <class E, int Count>
E parseKey(const json& value, const std::string& where) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        for (int i = 0; i < Count; ++i) {
            if (text == std::string_view(ToString(static_cast<E>(i)))) return static_cast<E>(i);
        }
    }
    // Reached by unknown text and by values that are not text. A record without its key field
    // arrives as null and reports "unknown key null".
    throw engine::ContentError(where + ": unknown key " + value.dump());
}

EnumSound parseSound(const json& value, const std::string& where) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Needs no count: EnumSoundName returns "" for the first value past its table, which ends
        // the loop. With names for 0 to 24 it stops at 25, and a sound added to that table is
        // picked up without a change here.
        for (int i = 0; !EnumSoundName(static_cast<EnumSound>(i)).empty(); ++i) {
            if (text == EnumSoundName(static_cast<EnumSound>(i))) return static_cast<EnumSound>(i);
        }
    }
    throw engine::ContentError(where + ": unknown sound " + value.dump());
}

AssetRef asset(const json& record, const char* field, const std::string& where) {
    auto it = record.find(field);
    // Absent and null both mean "no asset" and give an empty reference; any other value that is
    // not text is an error.
    if (it == record.end() || it->is_null()) return {};
    if (!it->is_string()) throw engine::ContentError(where + " field '" + field + "': expected text");
    return {it->get<std::string>()};
}

// Reads one named list into records, keeping the file's order, which decides between duplicates in
// findAsset. The callback gets the entry and a label for its error messages.
template <class Record, class F>
std::vector<Record> readTable(const json& tables, const char* name, const std::string& file, F&& readRecord) {
    std::vector<Record> out;
    auto it = tables.find(name);
    // A table left out of the file is empty, not an error; one that is present but null fails the
    // list check below.
    if (it == tables.end()) return out;
    if (!it->is_array()) throw engine::ContentError(file + ": '" + std::string(name) + "' must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& record = (*it)[i];
        // For example "registry.json: weaponResources[2]", counting from 0. The helpers append to
        // it, as in "registry.json: weaponResources[2] field 'Animator': expected text".
        const std::string where = file + ": " + name + "[" + std::to_string(i) + "]";
        if (!record.is_object()) throw engine::ContentError(where + ": expected an object");
        out.push_back(readRecord(record, where));
    }
    return out;
}

// Scans a table for the record whose key member equals the wanted key and picks one of its fields,
// both given as member pointers. Record and Key are deduced from several arguments at once, so a
// key of one enum used with another's table does not compile.
template <class Record, class Key, class Field>
AssetRef findAsset(const std::vector<Record>& table, Key Record::*key, Key wanted, Field Record::*field,
                const char* tableName, std::string_view keyName) {
    for (const Record& r : table) {
        // The first match wins, so a later duplicate is never reached. An empty field in a
        // matching record is returned as it is, without a log line.
        if (r.*key == wanted) return r.*field;
    }
    // Logged on every failed lookup, not once per key.
    engine::Log::error("Content error: the registry's " + std::string(tableName) + " has no record for " +
                       std::string(keyName));
    return {};
}
}  // namespace

GameResourceComponent* GameResourceComponent::Instance() { return instanceSlot().get(); }

void GameResourceComponent::read(engine::FieldReader& reader) { reader.field("registryFile", registryFile); }

void GameResourceComponent::onCreate() {
    entity().setPersistent(true);
    // This component is not in the slot yet, so a live instance here is another registry.
    // Returning now leaves the file unread and the published registry untouched.
    if (Instance()) {
        engine::Runtime::current().destroy(&entity());
        return;
    }
    // With an empty name the component is still published, with the tables it has; LoadTables can
    // fill them from text later.
    if (!registryFile.empty()) {
        std::string text, error;
        if (!engine::readWholeFile(engine::Paths::asset(registryFile), text, 4u << 20, &error)) {
            throw engine::ContentError("registry " + registryFile + " cannot be read: " + error);
        }
        LoadTables(text, registryFile);
    }
    // Published only after loading: if the file cannot be read or LoadTables throws, neither
    // Instance() nor the manager is given a half-filled registry.
    instanceSlot() = engine::Ref<GameResourceComponent>(this);
    GameResourceManager::SetGameResourceComponent(engine::Ref<IGameResourceComponent>(this));
}

// Replaces the tables one after another in the order below, so a table missing from the new text
// ends up empty. If a later table throws, the earlier ones already hold the new records.
void GameResourceComponent::LoadTables(const std::string& jsonText, const std::string& file) {
    json tables;
    try {
        tables = engine::parseJsonBoundedOrThrow(jsonText);
    } catch (const std::exception& e) {
        // Rethrown as ContentError so that bad syntax names the file, as the other content errors
        // do.
        throw engine::ContentError(file + ": not valid JSON: " + e.what());
    }
    if (!tables.is_object()) throw engine::ContentError(file + ": expected an object of tables");
    weaponResources = readTable<WeaponResource>(tables, "weaponResources", file, [](const json& r, const std::string& w) {
        // Values are matched to the struct's members by position, so this order must follow its
        // declaration; two swapped sprites would still compile. The JSON key is "enumWeapon" with
        // a small e, unlike the other enum keys, and case counts.
        return WeaponResource{parseKey<EnumWeapon, 4>(r.value("enumWeapon", json()), w), asset(r, "WeaponBoxSprite", w),
                              asset(r, "WeaponSprite", w), asset(r, "Animator", w)};
    });
    grenadeResources = readTable<GrenadeResource>(tables, "grenadeResources", file, [](const json& r, const std::string& w) {
        return GrenadeResource{parseKey<EnumGrenade, 3>(r.value("EnumGrenade", json()), w), asset(r, "GrenadeBoxSprite", w),
                               asset(r, "Animator", w)};
    });
    headResources = readTable<HeadResource>(tables, "headResources", file, [](const json& r, const std::string& w) {
        return HeadResource{parseKey<EnumHead, 4>(r.value("EnumHead", json()), w), asset(r, "HeadSprite", w),
                            asset(r, "HeadBoxSprite", w), asset(r, "Animator", w)};
    });
    bodyResources = readTable<BodyResource>(tables, "bodyResources", file, [](const json& r, const std::string& w) {
        // "Bodyeprite" and "BodyeBoxSprite" are the names the data must use. A record spelling
        // them otherwise loads without an error but with empty sprites, since asset() accepts
        // absent fields.
        return BodyResource{parseKey<EnumBody, 4>(r.value("EnumBody", json()), w), asset(r, "Bodyeprite", w),
                            asset(r, "BodyeBoxSprite", w), asset(r, "Animator", w)};
    });
    armsResources = readTable<ArmsResource>(tables, "armsResources", file, [](const json& r, const std::string& w) {
        return ArmsResource{parseKey<EnumArms, 4>(r.value("EnumArms", json()), w), asset(r, "ArmsSprite", w),
                            asset(r, "ArmsBoxSprite", w), asset(r, "Animator", w)};
    });
    feetResources = readTable<FeetResource>(tables, "feetResources", file, [](const json& r, const std::string& w) {
        return FeetResource{parseKey<EnumFeet, 4>(r.value("EnumFeet", json()), w), asset(r, "FeetSprite", w),
                            asset(r, "FeetBoxSprite", w), asset(r, "Animator", w)};
    });
    soundResources = readTable<SoundResource>(tables, "soundResources", file, [](const json& r, const std::string& w) {
        return SoundResource{parseSound(r.value("EnumSound", json()), w), asset(r, "AudioClip", w)};
    });
    worldStageResources =
        readTable<WorldStageResource>(tables, "worldStageResources", file, [](const json& r, const std::string& w) {
            // contains comes before each operator[], which on a const object requires the key to
            // exist. A value such as 2.0 is refused as not whole; the range is not checked.
            if (!r.contains("World") || !r["World"].is_number_integer() || !r.contains("Stage") ||
                !r["Stage"].is_number_integer()) {
                throw engine::ContentError(w + ": needs whole numbers World and Stage");
            }
            return WorldStageResource{r["World"].get<int>(), r["Stage"].get<int>(), asset(r, "StageTemplate", w)};
        });
}

// The enum getters differ only in table, key member and asset member; the last two arguments serve
// the error message alone.
SpriteRef GameResourceComponent::GetWeaponBoxSprite(EnumWeapon k) const {
    return findAsset(weaponResources, &WeaponResource::enumWeapon, k, &WeaponResource::WeaponBoxSprite, "weaponResources", ToString(k));
}
SpriteRef GameResourceComponent::GetWeaponSprite(EnumWeapon k) const {
    return findAsset(weaponResources, &WeaponResource::enumWeapon, k, &WeaponResource::WeaponSprite, "weaponResources", ToString(k));
}
AnimatorRef GameResourceComponent::GetWeaponAnimator(EnumWeapon k) const {
    return findAsset(weaponResources, &WeaponResource::enumWeapon, k, &WeaponResource::Animator, "weaponResources", ToString(k));
}
// Returns the box sprite, the only sprite a grenade record has.
SpriteRef GameResourceComponent::GetGrenadeSprite(EnumGrenade k) const {
    return findAsset(grenadeResources, &GrenadeResource::EnumGrenade, k, &GrenadeResource::GrenadeBoxSprite, "grenadeResources", ToString(k));
}
AnimatorRef GameResourceComponent::GetGrenadeAnimator(EnumGrenade k) const {
    return findAsset(grenadeResources, &GrenadeResource::EnumGrenade, k, &GrenadeResource::Animator, "grenadeResources", ToString(k));
}
SpriteRef GameResourceComponent::GetHeadBoxSprite(EnumHead k) const {
    return findAsset(headResources, &HeadResource::EnumHead, k, &HeadResource::HeadBoxSprite, "headResources", ToString(k));
}
SpriteRef GameResourceComponent::GetHeadSprite(EnumHead k) const {
    return findAsset(headResources, &HeadResource::EnumHead, k, &HeadResource::HeadSprite, "headResources", ToString(k));
}
AnimatorRef GameResourceComponent::GetHeadAnimator(EnumHead k) const {
    return findAsset(headResources, &HeadResource::EnumHead, k, &HeadResource::Animator, "headResources", ToString(k));
}
SpriteRef GameResourceComponent::GetBodyBoxSprite(EnumBody k) const {
    return findAsset(bodyResources, &BodyResource::EnumBody, k, &BodyResource::BodyeBoxSprite, "bodyResources", ToString(k));
}
SpriteRef GameResourceComponent::GetBodySprite(EnumBody k) const {
    return findAsset(bodyResources, &BodyResource::EnumBody, k, &BodyResource::Bodyeprite, "bodyResources", ToString(k));
}
AnimatorRef GameResourceComponent::GetBodyAnimator(EnumBody k) const {
    return findAsset(bodyResources, &BodyResource::EnumBody, k, &BodyResource::Animator, "bodyResources", ToString(k));
}
SpriteRef GameResourceComponent::GetArmsBoxSprite(EnumArms k) const {
    return findAsset(armsResources, &ArmsResource::EnumArms, k, &ArmsResource::ArmsBoxSprite, "armsResources", ToString(k));
}
SpriteRef GameResourceComponent::GetArmsSprite(EnumArms k) const {
    return findAsset(armsResources, &ArmsResource::EnumArms, k, &ArmsResource::ArmsSprite, "armsResources", ToString(k));
}
AnimatorRef GameResourceComponent::GetArmsAnimator(EnumArms k) const {
    return findAsset(armsResources, &ArmsResource::EnumArms, k, &ArmsResource::Animator, "armsResources", ToString(k));
}
SpriteRef GameResourceComponent::GetFeetBoxSprite(EnumFeet k) const {
    return findAsset(feetResources, &FeetResource::EnumFeet, k, &FeetResource::FeetBoxSprite, "feetResources", ToString(k));
}
SpriteRef GameResourceComponent::GetFeetSprite(EnumFeet k) const {
    return findAsset(feetResources, &FeetResource::EnumFeet, k, &FeetResource::FeetSprite, "feetResources", ToString(k));
}
AnimatorRef GameResourceComponent::GetFeetAnimator(EnumFeet k) const {
    return findAsset(feetResources, &FeetResource::EnumFeet, k, &FeetResource::Animator, "feetResources", ToString(k));
}
AudioClipRef GameResourceComponent::GetAudioClip(EnumSound k) const {
    return findAsset(soundResources, &SoundResource::EnumSound, k, &SoundResource::AudioClip, "soundResources", EnumSoundName(k));
}
// Has its own loop because the key is a pair, while findAsset compares a single member.
StageTemplateRef GameResourceComponent::GetWorldStage(int world, int stage) const {
    for (const auto& r : worldStageResources) {
        if (r.World == world && r.Stage == stage) return r.StageTemplate;
    }
    engine::Log::error("Content error: the registry's worldStageResources has no record for world " +
                       std::to_string(world) + " stage " + std::to_string(stage));
    return {};
}
