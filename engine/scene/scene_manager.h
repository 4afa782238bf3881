#pragma once
#include <deque>
#include <optional>

#include "engine/core/math.h"
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class Entity;

// Progress of one scene load.
struct SceneLoad {
    std::string sceneName;
    float progress = 0.0f;
    bool done = false;
    bool failed = false;
    std::string error;
};

// A scene built off to the side: its root entities and the physics settings it asks for.
struct BuiltScene {
    std::vector<std::unique_ptr<Entity>> roots;
    std::optional<Vec2> gravity;
};

// Loads scenes (assets/scenes/<name>.json) by name. An asynchronous load reads and builds
// the new scene over the following frames, then replaces the current one, keeping the
// persistent entities. A bad file fails the load and the current scene keeps running, and so
// does a component that refuses the built scene in its onSceneBuilt.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);

    // Reads and builds a scene file as a load does, physics settings included, without placing
    // it; with `prepare` every component's onSceneBuilt runs too. Throws ContentError naming
    // the file, entity and field at fault.
    static BuiltScene build(const std::string& name, bool prepare = true);
    static BuiltScene buildFromJson(const std::string& name, const nlohmann::json& scene, bool prepare = true);

    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    // At once; returns false (and logs) when the scene cannot be loaded.
    bool loadScene(const std::string& name, std::string* error = nullptr);
    // From an in-memory definition (tests, tools).
    bool loadSceneFromJson(const std::string& name, const nlohmann::json& scene, std::string* error = nullptr);

    const std::string& currentSceneName() const { return current_; }
    bool loading() const { return !queue_.empty(); }

    // Another folder of <name>.json scenes, looked in after assets/scenes (tools that show
    // scenes of their own).
    static void addSceneFolder(std::string folder);

    // Called with the scene name after each scene is in place.
    void addLoadedListener(std::function<void(const std::string&)> listener);

    // Advances asynchronous loads; the runtime calls this once per frame.
    void update();

private:
    struct Pending {
        std::shared_ptr<SceneLoad> load;
        int stage = 0;
        BuiltScene built;
    };
    void place(const std::string& name, BuiltScene scene);

    Runtime& runtime_;
    std::string current_;
    std::deque<Pending> queue_;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace engine
