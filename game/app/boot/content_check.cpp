#include "game/app/boot/content_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>

#include "engine/platform/bounded_json.h"
#include "engine/app/engine_components.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_library.h"
#include "game/app/boot/game_components.h"
#include "game/app/game_resource_component.h"
#include "game/app/database/database_content_check.h"
#include "game/app/database/database_query_manager.h"
#include "game/stage/stage_content_check.h"
#include "game/app/game_manager.h"
#include "game/stage/world_stage_build.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxContentFile = 32u << 20;
// The stages the world map can open.

std::vector<fs::path> jsonFilesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A message that starts with its own file name loses it: the file is printed in front.
std::string withoutFile(const std::string& message, const std::string& file) {
    return message.rfind(file + ": ", 0) == 0 ? message.substr(file.size() + 2) : message;
}

// Each scene as a load builds it, physics settings included (the stage a game scene hosts is
// built per registry record, below).
void checkScenes(std::vector<ContentProblem>& problems) {
    const fs::path dir = engine::Paths::asset("scenes");
    for (const auto& file : jsonFilesUnder(dir)) {
        const std::string scene = fs::relative(file, dir).replace_extension().string();
        const std::string name = "scenes/" + scene + ".json";
        try {
            engine::SceneManager::build(scene, false);
        } catch (const std::exception& e) {
            problems.push_back({name, withoutFile(e.what(), name)});
        }
    }
}

void checkTemplates(std::vector<ContentProblem>& problems) {
    const fs::path dir = engine::Paths::asset("templates");
    for (const auto& file : jsonFilesUnder(dir)) {
        const std::string name = fs::relative(file, dir).replace_extension().string();
        const std::string display = "templates/" + name + ".json";
        try {
            engine::TemplateLibrary::build(name);
        } catch (const std::exception& e) {
            problems.push_back({display, withoutFile(e.what(), display)});
        }
    }
}

// Every stage the world map can open, built from its registry record as the stage host builds
// it. A template that fails is described once, at the first stage that uses it.
void checkWorldStages(const GameResourceComponent& registry, const std::string& file,
                      std::vector<ContentProblem>& problems) {
    std::map<std::string, std::string> failedTemplates;  // template -> the first stage that met it
    for (int w = 1; w <= GameManager::WorldCount; ++w) {
        for (int s = 1; s <= GameManager::StagesPerWorld; ++s) {
            const std::string stage = std::to_string(w) + "-" + std::to_string(s);
            auto it = std::find_if(registry.worldStageResources.begin(), registry.worldStageResources.end(),
                                   [&](const WorldStageResource& r) { return r.World == w && r.Stage == s; });
            if (it == registry.worldStageResources.end()) continue;  // CheckWorldStageRecords names it
            if (auto failed = failedTemplates.find(it->StageTemplate.name); failed != failedTemplates.end()) {
                problems.push_back({file, "Stage " + stage + ": stage template '" + it->StageTemplate.name +
                                              "' does not build (see stage " + failed->second + ")"});
                continue;
            }
            try {
                BuildWorldStage(w, s, it->StageTemplate);
            } catch (const std::exception& e) {
                failedTemplates.emplace(it->StageTemplate.name, stage);
                problems.push_back({file, e.what()});
            }
        }
    }
}

void checkDatabase(std::vector<ContentProblem>& problems) {
    // The database is installed into a scratch data directory so the player's is untouched.
    const std::string previous = engine::Paths::persistentDataPath();
    const fs::path scratch = fs::temp_directory_path() / ("quillfire-check-" + std::to_string(::getpid()));
    engine::Paths::setPersistentDataPath(scratch.string());
    try {
        DatabaseQueryManager::Init();
        for (const auto& problem : CheckDatabaseContent()) {
            problems.push_back({"QuillfireDB.db", DescribeDatabaseProblem(problem)});
        }
    } catch (const std::exception& e) {
        problems.push_back({"QuillfireDB.db", e.what()});
    }
    engine::Paths::setPersistentDataPath(previous);
    std::error_code ec;
    fs::remove_all(scratch, ec);
}

bool spriteExists(const std::string& ref, std::map<std::string, nlohmann::json>& atlases) {
    const auto colon = ref.find(':');
    if (colon == std::string::npos) return false;
    const std::string atlas = ref.substr(0, colon);
    auto it = atlases.find(atlas);
    if (it == atlases.end()) {
        nlohmann::json parsed;
        std::string text;
        if (engine::readWholeFile(engine::Paths::asset("art/" + atlas + ".json"), text, kMaxContentFile)) {
            try {
                parsed = engine::parseJsonBoundedOrThrow(text);
            } catch (const std::exception&) {
            }
        }
        it = atlases.emplace(atlas, std::move(parsed)).first;
    }
    const std::string name = ref.substr(colon + 1);
    const auto& j = it->second;
    return j.is_object() && ((j.contains("sprites") && j["sprites"].contains(name)) ||
                             (j.contains("animations") && j["animations"].contains(name)));
}

void checkRegistry(std::vector<ContentProblem>& problems) {
    const std::string file = "registry.json";
    std::string text, error;
    if (!engine::readWholeFile(engine::Paths::asset(file), text, kMaxContentFile, &error)) {
        problems.push_back({file, error});
        return;
    }
    GameResourceComponent registry;
    try {
        registry.LoadTables(text, file);
    } catch (const std::exception& e) {
        problems.push_back({file, e.what()});
        return;
    }
    std::map<std::string, nlohmann::json> atlases;
    auto sprite = [&](const AssetRef& ref, const std::string& key) {
        if (ref.empty()) problems.push_back({file, key + ": no sprite"});
        else if (!spriteExists(ref.name, atlases)) problems.push_back({file, key + ": sprite " + ref.name + " not in its atlas"});
    };
    auto animator = [&](const AssetRef& ref, const std::string& key) {
        if (ref.empty() || !fs::exists(engine::Paths::asset("animators/" + ref.name + ".json"))) {
            problems.push_back({file, key + ": animation controller '" + ref.name + "' not found"});
        }
    };
    auto has = [](const auto& table, auto key, auto member) {
        return std::any_of(table.begin(), table.end(), [&](const auto& r) { return r.*member == key; });
    };
    for (int i = 0; i < 4; ++i) {
        const auto w = static_cast<EnumWeapon>(i);
        if (!has(registry.weaponResources, w, &WeaponResource::enumWeapon)) problems.push_back({file, std::string("no weapon record for ") + ToString(w)});
    }
    for (const auto& r : registry.weaponResources) {
        sprite(r.WeaponBoxSprite, std::string(ToString(r.enumWeapon)) + " box sprite");
        sprite(r.WeaponSprite, std::string(ToString(r.enumWeapon)) + " sprite");
    }
    for (const auto& r : registry.grenadeResources) sprite(r.GrenadeBoxSprite, std::string(ToString(r.EnumGrenade)) + " box sprite");
    if (registry.grenadeResources.size() < 3) problems.push_back({file, "a grenade kind has no record"});
    auto gear = [&](const auto& table, std::size_t kinds, auto keyOf, auto spriteOf, auto boxOf) {
        if (table.size() < kinds) problems.push_back({file, "a gear kind has no record"});
        for (const auto& r : table) {
            const std::string key = ToString(keyOf(r));
            sprite(spriteOf(r), key + " sprite");
            sprite(boxOf(r), key + " box sprite");
            animator(r.Animator, key);
        }
    };
    gear(registry.headResources, 4, [](auto& r) { return r.EnumHead; }, [](auto& r) { return r.HeadSprite; }, [](auto& r) { return r.HeadBoxSprite; });
    gear(registry.bodyResources, 4, [](auto& r) { return r.EnumBody; }, [](auto& r) { return r.Bodyeprite; }, [](auto& r) { return r.BodyeBoxSprite; });
    gear(registry.armsResources, 4, [](auto& r) { return r.EnumArms; }, [](auto& r) { return r.ArmsSprite; }, [](auto& r) { return r.ArmsBoxSprite; });
    gear(registry.feetResources, 4, [](auto& r) { return r.EnumFeet; }, [](auto& r) { return r.FeetSprite; }, [](auto& r) { return r.FeetBoxSprite; });
    for (int i = 0; !EnumSoundName(static_cast<EnumSound>(i)).empty(); ++i) {
        const auto sound = static_cast<EnumSound>(i);
        const std::string name(EnumSoundName(sound));
        auto it = std::find_if(registry.soundResources.begin(), registry.soundResources.end(),
                               [&](const SoundResource& r) { return r.EnumSound == sound; });
        if (it == registry.soundResources.end()) {
            problems.push_back({file, "no sound record for " + name});
        } else if (it->AudioClip.empty() || !fs::exists(engine::Paths::asset(it->AudioClip.name))) {
            problems.push_back({file, name + ": clip '" + it->AudioClip.name + "' not found"});
        }
    }
    for (auto& problem : CheckWorldStageRecords(registry.worldStageResources, StageMapTemplates(), GameManager::WorldCount,
                                                GameManager::StagesPerWorld, file)) {
        problems.push_back(std::move(problem));
    }
    checkWorldStages(registry, file, problems);
}

}  // namespace

std::vector<ContentProblem> CheckContent() {
    engine::registerEngineComponents();
    RegisterGameComponents();
    std::vector<ContentProblem> problems;
    checkScenes(problems);
    checkTemplates(problems);
    checkRegistry(problems);
    checkDatabase(problems);
    for (auto& problem : CheckStages()) problems.push_back(std::move(problem));
    return problems;
}

int RunCheckContent(std::ostream& out) {
    const auto problems = CheckContent();
    for (const auto& p : problems) out << p.file << ": " << p.message << "\n";
    if (problems.empty()) out << "Content OK\n";
    return problems.empty() ? 0 : 1;
}
