// The world map's pager on a small map of its own: three pages, three backgrounds.
#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"
#include "game/menus/world_select_component.h"
#include "menus/menu_scene_fixture.h"

namespace {

class WorldPagerTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        map = runtime->createEntity("Map");
        // The map stays inactive while it is built, so that the pager starts only when a test
        // activates it, with its paths and drop already set and the stored world chosen.
        map->setActive(false);
        engine::Entity* backgrounds = runtime->createEntity("Backgrounds", map);
        engine::Entity* pages = runtime->createEntity("Worlds", map);
        for (int world = 1; world <= 3; ++world) {
            // The rest heights differ, 10, 20 and 30, so a background that slid to another one's
            // place would be noticed.
            runtime->createEntity("Background" + std::to_string(world), backgrounds)->setLocalPosition({0.0f, 10.0f * world});
            runtime->createEntity("World" + std::to_string(world), pages);
        }
        for (const char* name : {"NextButton", "PreviousButton"}) runtime->createEntity(name, map)->addComponent<engine::UIButton>();
        runtime->createEntity("ComingSoon", map);
        pager = map->addComponent<WorldSelectComponent>();
        pager->worldComponents = {"Worlds/World1", "Worlds/World2", "Worlds/World3"};
        pager->worldBackgrounds = {"Backgrounds/Background1", "Backgrounds/Background2", "Backgrounds/Background3"};
        pager->hiddenDrop = 100.0f;
    }
    engine::Entity* background(int world) const { return map->find("Backgrounds/Background" + std::to_string(world)); }
    std::size_t tweens() const { return runtime->tweens().count(); }

    engine::Entity* map = nullptr;
    WorldSelectComponent* pager = nullptr;
};

TEST_F(WorldPagerTest, RapidPagingKeepsOneSlidePerBackgroundAndEndsOnTheShownWorld) {
    PlayerDataManager::SetInt(EnumPlayerDetails::World, 1);
    map->setActive(true);
    runtime->runFrames(1);
    EXPECT_EQ(tweens(), 3u) << "one slide per background, the shown one's included";
    // A turn stops the slides it replaces; the stopped ones are gone by the next frame.
    for (int step = 0; step < 3; ++step) {
        // The handlers are called directly, so a button being off does not stop them. From index 0
        // the three turns give 1, 2 and 2 again, as the last page is the end; the one back then
        // gives 1.
        pager->OnClickNextButton();
        runtime->runFrames(1);
        EXPECT_EQ(tweens(), 3u) << step;
    }
    pager->OnClickPreviousButton();
    runtime->runFrames(1);
    EXPECT_EQ(tweens(), 3u);
    EXPECT_EQ(pager->GetWorldIndex(), 1);

    wait(WorldSelectComponent::SlideTime);
    EXPECT_EQ(tweens(), 0u);
    for (int world = 1; world <= 3; ++world) {
        const float rest = 10.0f * world;
        // World 2 is at its rest height 20; the others end hiddenDrop below theirs, at 10 - 100 =
        // -90 and 30 - 100 = -70.
        EXPECT_FLOAT_EQ(background(world)->localPosition().y, world == 2 ? rest : rest - 100.0f) << world;
        EXPECT_EQ(map->find("Worlds/World" + std::to_string(world))->activeSelf(), world == 2) << world;
    }
}

// The stored world 3 is held to the only page, index 0. That page is first and last at once, so
// both buttons are off and the coming-soon part shows. The paths are cut to one before the map is
// activated, as the pager works from them after that.
TEST_F(WorldPagerTest, AMapWithOneWorldHasNoPagesToTurn) {
    PlayerDataManager::SetInt(EnumPlayerDetails::World, 3);
    pager->worldComponents = {"Worlds/World1"};
    pager->worldBackgrounds = {"Backgrounds/Background1"};
    map->setActive(true);
    runtime->runFrames(1);
    EXPECT_EQ(pager->GetWorldIndex(), 0);
    EXPECT_FALSE(map->find("NextButton")->getComponent<engine::UIButton>()->interactable);
    EXPECT_FALSE(map->find("PreviousButton")->getComponent<engine::UIButton>()->interactable);
    EXPECT_TRUE(map->find("ComingSoon")->activeSelf());
}

}  // namespace
