/*
 * Loads scenes in two steps: build everything off to the side, then place it in the runtime.
 * Building reads the file, parses it, creates the root entities and lets their components inspect
 * the result; any failure there throws before the running scene is touched. Placing unloads the
 * old scene, adopts the new roots and tells the listeners. loadScene does both steps in one call,
 * while loadSceneAsync only queues a request that update carries through over two calls.
 */
#include "engine/scene/scene_manager.h"

#include "engine/platform/bounded_json.h"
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
// 32 MiB, or 33,554,432 bytes, passed as the size limit for reading a scene file.
constexpr std::size_t kMaxSceneBytes = 32u << 20;
}

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {}

namespace {

// Lets every component of the built scene look at it before it is placed; the first refusal
// fails the build with the component named.
void prepareBuilt(Entity& entity, const std::string& file, const std::string& parentPath) {
    const std::string path = parentPath.empty() ? entity.name() : parentPath + "/" + entity.name();
    for (const auto& component : entity.components()) {
        try {
            component->onSceneBuilt();
        } catch (const std::exception& e) {
            throw ContentError(file + ": entity '" + path + "' component '" + component->typeName() + "': " + e.what());
        }
    }
    // Parents go before their children, and the first exception ends the walk, so later components
    // are not asked.
    for (const auto& child : entity.children()) prepareBuilt(*child, file, path);
}

}  // namespace

BuiltScene SceneManager::buildFromJson(const std::string& name, const nlohmann::json& scene, bool prepare) {
    const std::string file = "scenes/" + name + ".json";
    if (!scene.is_object()) throw ContentError(file + ": expected an object");
    FieldReader r(scene, file);
    r.ignore("name");
    BuiltScene built;
    if (const auto* physics = r.take("physics")) {
        FieldReader pr(*physics, file + ": physics");
        Vec2 gravity;
        // Without a gravity field the optional stays empty, and place then makes no setGravity
        // call.
        if (pr.field("gravity", gravity)) built.gravity = gravity;
        pr.finish();
    }
    if (const auto* entities = r.take("entities")) {
        if (!entities->is_array()) r.fail("entities", "expected a list");
        for (const auto& def : *entities) built.roots.push_back(SceneBuilder::build(def, file));
    }
    r.finish();
    // Runs after all the roots exist and the top-level keys have been checked, so each
    // onSceneBuilt sees its entity tree complete, though not yet in the runtime.
    if (prepare) {
        for (const auto& root : built.roots) prepareBuilt(*root, file, "");
    }
    return built;
}

namespace {
std::vector<std::string>& SceneFolders() {
    static std::vector<std::string> folders;
    return folders;
}
}  // namespace

void SceneManager::addSceneFolder(std::string folder) { SceneFolders().push_back(std::move(folder)); }

BuiltScene SceneManager::build(const std::string& name, bool prepare) {
    // Comes before any path is formed, because the name is joined straight into file paths below.
    if (!TemplateLibrary::isSafeName(name)) throw ContentError("scene name '" + name + "' is not allowed");
    std::string text, error;
    bool found = readWholeFile(Paths::asset("scenes/" + name + ".json"), text, kMaxSceneBytes, &error);
    // Extra folders are tried in the order they were added, and the first hit wins. They pass no
    // error string, so a scene missing everywhere is reported with the reason from the assets
    // folder.
    for (auto folder = SceneFolders().begin(); !found && folder != SceneFolders().end(); ++folder) {
        found = readWholeFile(*folder + "/" + name + ".json", text, kMaxSceneBytes, nullptr);
    }
    if (!found) throw ContentError("scene '" + name + "' not found (" + error + ")");
    nlohmann::json scene;
    try {
        scene = parseJsonBoundedOrThrow(text);
    } catch (const std::exception& e) {
        throw ContentError("scenes/" + name + ".json: not valid JSON: " + e.what());
    }
    return buildFromJson(name, scene, prepare);
}

void SceneManager::place(const std::string& name, BuiltScene scene) {
    // The old scene goes first, and gravity is set before any new root is adopted.
    runtime_.unloadScene();
    if (scene.gravity) runtime_.physics().setGravity(*scene.gravity);
    current_ = name;
    for (auto& root : scene.roots) {
        // Read before the move, which leaves root null. The builder only wrote the flag on the
        // detached entity, so setPersistent is called again once it is placed.
        const bool persistent = root->persistent();
        Entity* placed = runtime_.adopt(std::move(root));
        if (persistent) placed->setPersistent(true);
    }
    Log::info("Scene loaded: " + name);
    // The size is read again on each pass, so a listener added by another listener during the loop
    // is called for this scene too.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        guarded("scene-loaded listener", name, [&] { listeners_[i](name); });
    }
}

bool SceneManager::loadScene(const std::string& name, std::string* error) {
    try {
        // The build finishes before place is entered, so a scene that cannot be built leaves the
        // current one running.
        place(name, build(name));
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string("Scene load failed: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
}

bool SceneManager::loadSceneFromJson(const std::string& name, const nlohmann::json& scene, std::string* error) {
    try {
        place(name, buildFromJson(name, scene));
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string("Scene load failed: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName = name;
    // Nothing is read yet; the caller watches the returned object. Requests run in order: with A
    // and B queued, four updates build A, place A, build B and place B. A failed build uses one
    // update.
    queue_.push_back({load, 0, {}});
    return load;
}

void SceneManager::update() {
    if (queue_.empty()) return;
    Pending& p = queue_.front();
    if (p.stage == 0) {
        // Frame one: read and build the new scene off to the side.
        try {
            p.built = build(p.load->sceneName);
            p.load->progress = 0.9f;
            p.stage = 1;
        } catch (const std::exception& e) {
            p.load->failed = true;
            p.load->done = true;
            p.load->progress = 1.0f;
            p.load->error = e.what();
            Log::error(std::string("Scene load failed: ") + e.what());
            // This destroys the entry p refers to, so p must not be used afterwards and the
            // function returns at once.
            queue_.pop_front();
        }
        return;
    }
    // Frame two: swap it in.
    Pending taken = std::move(p);
    // Removed before place runs, so code called during placement sees a queue without this load
    // and can queue another scene.
    queue_.pop_front();
    place(taken.load->sceneName, std::move(taken.built));
    taken.load->progress = 1.0f;
    // Set last, so a caller that sees done without failed knows the scene is placed and the
    // listeners have been called.
    taken.load->done = true;
}

void SceneManager::addLoadedListener(std::function<void(const std::string&)> listener) {
    listeners_.push_back(std::move(listener));
}

}  // namespace engine
