#include "engine/scene/scene_manager.h"

#include "engine/core/error_boundary.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/template_library.h"

namespace engine {
namespace {
constexpr std::size_t kMaxSceneBytes = 32u << 20;
}

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {}

std::vector<std::unique_ptr<Entity>> SceneManager::buildScene(const std::string& name, const nlohmann::json& scene) {
    const std::string file = "scenes/" + name + ".json";
    if (!scene.is_object()) throw ContentError(file + ": expected an object");
    FieldReader r(scene, file);
    r.ignore("name");
    if (const auto* physics = r.take("physics")) {
        FieldReader pr(*physics, file + ": physics");
        Vec2 gravity = runtime_.physics().gravity();
        if (pr.field("gravity", gravity)) pendingGravity_ = gravity;
        pr.finish();
    }
    std::vector<std::unique_ptr<Entity>> roots;
    if (const auto* entities = r.take("entities")) {
        if (!entities->is_array()) r.fail("entities", "expected a list");
        for (const auto& def : *entities) roots.push_back(SceneBuilder::build(def, file));
    }
    r.finish();
    return roots;
}

void SceneManager::addSceneFolder(std::string folder) { sceneFolders_.push_back(std::move(folder)); }

std::vector<std::unique_ptr<Entity>> SceneManager::readAndBuild(const std::string& name) {
    if (!TemplateLibrary::isSafeName(name)) throw ContentError("scene name '" + name + "' is not allowed");
    std::string text, error;
    bool found = readWholeFile(Paths::asset("scenes/" + name + ".json"), text, kMaxSceneBytes, &error);
    for (auto folder = sceneFolders_.begin(); !found && folder != sceneFolders_.end(); ++folder) {
        found = readWholeFile(*folder + "/" + name + ".json", text, kMaxSceneBytes, nullptr);
    }
    if (!found) throw ContentError("scene '" + name + "' not found (" + error + ")");
    nlohmann::json scene;
    try {
        scene = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        throw ContentError("scenes/" + name + ".json: not valid JSON: " + e.what());
    }
    return buildScene(name, scene);
}

void SceneManager::place(const std::string& name, std::vector<std::unique_ptr<Entity>> roots) {
    runtime_.unloadScene();
    if (pendingGravity_) {
        runtime_.physics().setGravity(*pendingGravity_);
        pendingGravity_.reset();
    }
    current_ = name;
    for (auto& root : roots) {
        const bool persistent = root->persistent();
        Entity* placed = runtime_.adopt(std::move(root));
        if (persistent) placed->setPersistent(true);
    }
    Log::info("Scene loaded: " + name);
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        guarded("scene-loaded listener", name, [&] { listeners_[i](name); });
    }
}

bool SceneManager::loadScene(const std::string& name, std::string* error) {
    try {
        place(name, readAndBuild(name));
        return true;
    } catch (const std::exception& e) {
        pendingGravity_.reset();
        Log::error(std::string("Scene load failed: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
}

bool SceneManager::loadSceneFromJson(const std::string& name, const nlohmann::json& scene, std::string* error) {
    try {
        place(name, buildScene(name, scene));
        return true;
    } catch (const std::exception& e) {
        pendingGravity_.reset();
        Log::error(std::string("Scene load failed: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName = name;
    queue_.push_back({load, 0, {}});
    return load;
}

void SceneManager::update() {
    if (queue_.empty()) return;
    Pending& p = queue_.front();
    if (p.stage == 0) {
        // Frame one: read and build the new scene off to the side.
        try {
            p.built = readAndBuild(p.load->sceneName);
            p.load->progress = 0.9f;
            p.stage = 1;
        } catch (const std::exception& e) {
            pendingGravity_.reset();
            p.load->failed = true;
            p.load->done = true;
            p.load->progress = 1.0f;
            p.load->error = e.what();
            Log::error(std::string("Scene load failed: ") + e.what());
            queue_.pop_front();
        }
        return;
    }
    // Frame two: swap it in.
    Pending taken = std::move(p);
    queue_.pop_front();
    place(taken.load->sceneName, std::move(taken.built));
    taken.load->progress = 1.0f;
    taken.load->done = true;
}

void SceneManager::addLoadedListener(std::function<void(const std::string&)> listener) {
    listeners_.push_back(std::move(listener));
}

}  // namespace engine
