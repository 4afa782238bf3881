/*
 * Checks the loading overlay: LoadingManager passes requests to the registered LoadingComponent,
 * which shows one kind of overlay at a time in its holder and keeps hidden instances in its pool
 * for reuse. The backdrop is up while an overlay shows and goes down on ClearLoading. The
 * component survives scene changes, and a copy arriving with a later scene removes itself. The
 * tests therefore cover a normal start, a request made while a scene is still coming in, and
 * requests with no component at all.
 */
#include <string>
#include <vector>

#include "game/app/loading_manager.h"
#include "scene_flow_fixture.h"

namespace {

using LoadingOverlayTest = SceneFlowTest;

TEST_F(LoadingOverlayTest, OneOverlayAtATimeReusedFromThePool) {
    startIn(ConstantsManager::MenuScene);
    LoadingComponent* overlay = LoadingComponent::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlayBackdropShown());

    engine::Entity* screen = LoadingManager::ShowLoadingScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->name(), "LoadingScreen");
    EXPECT_TRUE(overlayBackdropShown());

    // The busy indicator replaces the full-screen overlay.
    engine::Entity* pop = LoadingManager::ShowLoadingPop();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->name(), "LoadingPop");
    EXPECT_EQ(shownOverlays(), std::vector<std::string>{"LoadingPop"});
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(screen->parent(), overlay->Pool());

    // The same kind again is the pooled instance, not a second one.
    EXPECT_EQ(LoadingManager::ShowLoadingScreen(), screen);
    EXPECT_EQ(LoadingManager::ShowLoadingScreen(), screen);
    EXPECT_EQ(LoadingManager::ShowLoadingPop(), pop);
    // An instance sits either in the pool or in the holder, so the sum counts both kinds wherever
    // they are. A third child would mean a request had built a duplicate.
    EXPECT_EQ(overlay->Pool()->childCount() + overlay->Holder()->childCount(), 2u);

    LoadingManager::ClearLoading();
    EXPECT_TRUE(shownOverlays().empty());
    EXPECT_FALSE(overlayBackdropShown());
    EXPECT_EQ(overlay->Pool()->childCount(), 2u);
    // Clearing with nothing shown must be harmless, since callers may clear twice.
    LoadingManager::ClearLoading();
    EXPECT_FALSE(overlayBackdropShown());
}

TEST_F(LoadingOverlayTest, TheBusyIndicatorStaysAcrossASceneChangeUntilCleared) {
    startIn(ConstantsManager::MenuScene);
    LoadingComponent* first = LoadingComponent::Instance();
    LoadingManager::ShowLoadingPop();
    // The scene is loaded directly, not through TransitionManager, so no transition is there to
    // clear the indicator.
    ASSERT_TRUE(runtime->scenes().loadScene(ConstantsManager::TitleScene));
    runtime->runFrames(2);
    EXPECT_EQ(LoadingComponent::Instance(), first);
    EXPECT_EQ(shownOverlays(), std::vector<std::string>{"LoadingPop"});
    EXPECT_TRUE(overlayBackdropShown());
    // Only one overlay entity is left: the title scene's copy removed itself.
    int overlays = 0;
    // Looking at the root entities is enough, because the overlay entity is a root of its scene.
    for (const auto& root : runtime->roots()) overlays += root->getComponent<LoadingComponent>() ? 1 : 0;
    EXPECT_EQ(overlays, 1);
}

// The direct start of a stage asks for the game scene as soon as the first scene is in,
// before the overlay component has started.
TEST_F(LoadingOverlayTest, AnOverlayShownAsItsSceneComesInKeepsItsBackdrop) {
    runtime->scenes().addLoadedListener([](const std::string& name) {
        // The name check matters: the game scene's arrival calls this listener too and must not
        // ask for another load.
        if (name == ConstantsManager::TitleScene) TransitionManager::LoadWorldStage();
    });
    ASSERT_TRUE(runtime->scenes().loadScene(ConstantsManager::TitleScene));
    // One frame lets the overlay component start. Its start must not hide the backdrop of an
    // overlay that was already requested.
    runtime->runFrames(1);
    EXPECT_EQ(shownOverlays(), std::vector<std::string>{"LoadingScreen"});
    EXPECT_TRUE(overlayBackdropShown());
    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::GameScene);
    EXPECT_FALSE(overlayBackdropShown());
}

TEST_F(LoadingOverlayTest, WithoutAnOverlayRequestsAreDroppedAndReportedOnce) {
    // No scene loaded: nothing registered.
    EXPECT_EQ(LoadingManager::ShowLoadingPop(), nullptr);
    EXPECT_EQ(LoadingManager::ShowLoadingScreen(), nullptr);
    LoadingManager::ClearLoading();
    int reports = 0;
    // Only lines with this text are counted, so other warnings do not matter. Three requests were
    // dropped and one report is expected.
    for (const auto& line : warnings) reports += line.find("No loading overlay") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);

    // A transition still gets its scene in.
    ASSERT_TRUE(TransitionManager::LoadMenu());
    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::MenuScene);
    // The menu scene brings an overlay component with it, so requests work again after the earlier
    // ones were dropped.
    EXPECT_NE(LoadingManager::ShowLoadingPop(), nullptr);
}

TEST_F(LoadingOverlayTest, TheSpinnerTurnsWhilePaused) {
    startIn(ConstantsManager::MenuScene);
    engine::Entity* pop = LoadingManager::ShowLoadingPop();
    ASSERT_NE(pop, nullptr);
    auto* image = pop->find("Spinner")->getComponent<engine::UIImage>();
    ASSERT_NE(image, nullptr);
    // With the time scale at zero, the sprite can change only if the spinner runs on unscaled
    // time.
    engine::Time::setTimeScale(0.0f);
    std::vector<std::string> frames;
    for (int i = 0; i < 12; ++i) {
        runtime->runFrames(1);
        // A sprite is noted only when it differs from the last one noted, so A, A, B, B gives two
        // entries. Two entries mean that it changed at least once.
        if (frames.empty() || frames.back() != image->sprite) frames.push_back(image->sprite);
    }
    EXPECT_GE(frames.size(), 2u);
}

}  // namespace
