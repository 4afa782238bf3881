/*
 * Loads the Sandbox scene from its folder, runs it for a few seconds and checks that its
 * components did their work and that no error was recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/platform/paths.h"
#include "engine/scene/scene_manager.h"
#include "engine_fixture.h"
#include "tools/sandbox/sandbox_components.h"

namespace {

// The showcase's Sandbox scene, built from the engine's components and its own.
class SandboxSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Paths::setAssetsPath(QUILLFIRE_TEST_ASSETS_DIR);
        // The component types and the scene folder must be known before the load looks them up.
        sandbox::registerSandboxComponents();
        engine::SceneManager::addSceneFolder(std::string(QUILLFIRE_TEST_SOURCE_DIR) + "/tools/showcase/scenes");
    }
    template <class T>
    T& component(const std::string& entity) {
        engine::Entity* e = runtime->find(entity);
        // EXPECT names the missing entity; ASSERT would not compile here, as it needs a function
        // returning void.
        EXPECT_NE(e, nullptr) << entity;
        T* c = e ? e->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << entity;
        return *c;
    }
};

TEST_F(SandboxSceneTest, SpawnsItsCratesCountsWhatFallsInAndPulses) {
    std::string error;
    ASSERT_TRUE(runtime->scenes().loadScene("Sandbox", &error)) << error;
    // Six seconds at 60 frames each: the six crates are out after about three, and the rest gives
    // the ball time to fall.
    frames(6 * 60);
    const auto& spawner = component<sandbox::SandboxSpawner>("Spawner");
    EXPECT_EQ(spawner.spawned, 6) << "one crate every half second, six in all";
    EXPECT_GT(component<sandbox::SandboxTriggerZone>("Trigger Zone").entered, 0) << "the ball drops into the zone";
    EXPECT_NE(runtime->find("Pulse")->localScale().x, 1.0f);
    EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
