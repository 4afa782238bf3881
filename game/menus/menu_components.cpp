/*
 * Connects the menu classes to the parts of the program that reach them indirectly. One function
 * pairs each component class with the name it is registered under, and the other installs
 * callbacks: the world select hint's link to the tutorial and the resets of two static managers.
 * Both only register; no component is created and no reset runs here.
 */
#include "game/menus/menu_components.h"

#include "engine/scene/component_registry.h"
#include "game/app/stage_scope_manager.h"
#include "game/menus/controls_settings_component.h"
#include "game/menus/daily_reward_component.h"
#include "game/menus/leaderboard_component.h"
#include "game/menus/leaderboard_item_component.h"
#include "game/menus/leaderboard_manager.h"
#include "game/menus/leaderboard_menu_component.h"
#include "game/menus/credits_component.h"
#include "game/menus/focus_frame_component.h"
#include "game/menus/graphic_settings_component.h"
#include "game/menus/map_menu_component.h"
#include "game/menus/menu_component.h"
#include "game/menus/menu_manager.h"
#include "game/menus/pause_component.h"
#include "game/menus/settings_component.h"
#include "game/menus/title_component.h"
#include "game/menus/world_component.h"
#include "game/menus/world_reward_component.h"
#include "game/menus/world_select_component.h"
#include "game/menus/world_select_hint.h"
#include "game/stage/tutorial_manager.h"
#include "game/menus/world_stage_briefing_component.h"

// The string is the lookup key and is independent of the class name, so a class can be renamed
// freely, while a changed string no longer matches scene data that uses the old one. A new menu
// component needs its include above and a line here.
void RegisterMenuComponents() {
    engine::ComponentRegistry::add<TitleComponent>("TitleComponent");
    engine::ComponentRegistry::add<PauseComponent>("PauseComponent");
    engine::ComponentRegistry::add<MenuComponent>("MenuComponent");
    engine::ComponentRegistry::add<SettingsComponent>("SettingsComponent");
    engine::ComponentRegistry::add<GraphicSettingsComponent>("GraphicSettingsComponent");
    engine::ComponentRegistry::add<CreditsComponent>("CreditsComponent");
    engine::ComponentRegistry::add<ControlsSettingsComponent>("ControlsSettingsComponent");
    engine::ComponentRegistry::add<FocusFrameComponent>("FocusFrameComponent");
    engine::ComponentRegistry::add<WorldSelectComponent>("WorldSelectComponent");
    engine::ComponentRegistry::add<WorldComponent>("WorldComponent");
    engine::ComponentRegistry::add<WorldStageBriefingComponent>("WorldStageBriefingComponent");
    engine::ComponentRegistry::add<WorldRewardComponent>("WorldRewardComponent");
    engine::ComponentRegistry::add<MapMenuComponent>("MapMenuComponent");
    engine::ComponentRegistry::add<LeaderboardComponent>("LeaderboardComponent");
    engine::ComponentRegistry::add<LeaderboardItemComponent>("LeaderboardItemComponent");
    engine::ComponentRegistry::add<LeaderboardMenuComponent>("LeaderboardMenuComponent");
    engine::ComponentRegistry::add<DailyRewardComponent>("DailyRewardComponent");
}

void RegisterMenuSteps() {
    // The tutorial is reached through this callback, so MenuComponent can show and hide the hint
    // without depending on TutorialManager. True shows the WorldSelect tutorial and false hides
    // it.
    WorldSelectHint::SetStep([](bool shown) {
        if (shown) {
            TutorialManager::ShowTutorial(EnumTutorial::WorldSelect);
        } else {
            TutorialManager::HideTutorial(EnumTutorial::WorldSelect);
        }
    });
    // Static managers outlive the scenes, so what they hold has to be dropped explicitly. After
    // MenuManager's reset, tab switches do nothing until a menu registers again.
    StageScopeManager::Add("MenuManager", {}, [] { MenuManager::ResetForTests(); });
    StageScopeManager::Add("LeaderboardManager", {}, [] { LeaderboardManager::ResetForTests(); });
}
