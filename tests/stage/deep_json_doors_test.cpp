// JSON nested a hundred thousand deep, through each door that reads content: a clean error
// that names the file, never a stack overflow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/physics/layers.h"
#include "engine/platform/paths.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_library.h"
#include "game/app/game_resource_component.h"
#include "game/stage/tiled_map.h"
#include "support/temp_folder.h"

namespace {

// Deep(3) gives "[[[]]]": the brackets balance, so depth is the one thing to refuse. The
// parentheses matter, as they select the constructor that takes a count and a character.
std::string Deep(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One way in for content. `read` is expected to throw; the doors that load from disk first write
// the text under `assets`, and the others ignore the folder.
struct Door {
    const char* name;
    std::function<void(const std::string& text, const std::filesystem::path& assets)> read;
};

TEST(DeepJsonDoors, EveryContentDoorRefusesDeepNestingWithACleanError) {
    TempFolder folder("quillfire-deep-json");
    const std::filesystem::path assets = folder.path();
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(assets / "templates");
    // Has to come before the loop, because the scene and template doors build by the name "Deep"
    // from files written under this folder.
    engine::Paths::setAssetsPath(assets.string());
    const std::string deep = Deep(100000);

    const Door doors[] = {
        {"scene",
         [](const std::string& text, const std::filesystem::path& root) {
             // The stream is a temporary, so the file is flushed and closed when this statement
             // ends, before the build reads it.
             std::ofstream(root / "scenes" / "Deep.json") << text;
             engine::SceneManager::build("Deep");
         }},
        {"template",
         [](const std::string& text, const std::filesystem::path& root) {
             std::ofstream(root / "templates" / "Deep.json") << text;
             engine::TemplateLibrary::clear();
             engine::TemplateLibrary::build("Deep");
         }},
        {"stage map", [](const std::string& text, const std::filesystem::path&) { ParseTiledMap(text, "stages/deep.tmj"); }},
        {"resource registry",
         [](const std::string& text, const std::filesystem::path&) { GameResourceComponent().LoadTables(text, "registry.json"); }},
        {"physics layers", [](const std::string& text, const std::filesystem::path&) { engine::Layers::loadFromJsonText(text); }},
    };
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        try {
            door.read(deep, assets);
            // Records the failure without throwing, so the remaining doors are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            // Matching the wording proves that depth was the reason, as a missing file would also
            // throw.
            EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
            EXPECT_LT(std::string(e.what()).size(), 400u) << "the message does not repeat the text";
        }
    }
}

}  // namespace
