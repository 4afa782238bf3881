/*
 * Lets three panels of different classes be switched by one routine. A click handler passes its
 * panel's path to Toggle, which has PanelAt resolve the path to a holder entity and wrap the panel
 * component found there in three callbacks. Nothing is cached: each click looks the panels up
 * again and asks them whether they are open, so a panel closed by its own button is seen correctly
 * here.
 */
#include "game/menus/map_menu_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/menus/daily_reward_component.h"
#include "game/menus/leaderboard_menu_component.h"
#include "game/stage/mystery_box_component.h"

void MapMenuComponent::read(engine::FieldReader& reader) {
    reader.field("mysteryBoxComponent", mysteryBoxComponent);
    reader.field("dailyRewardComponent", dailyRewardComponent);
    reader.field("leaderboardMenuComponent", leaderboardMenuComponent);
    reader.field("mysteryBoxButton", mysteryBoxButton);
    reader.field("dailyRewardButton", dailyRewardButton);
    reader.field("leaderboardButton", leaderboardButton);
}

void MapMenuComponent::onCreate() {
    engine::Ref<MapMenuComponent> self(this);
    // An empty button path is skipped before binding, so a layout may leave out a button as well
    // as a panel.
    auto bind = [&](const std::string& path, void (MapMenuComponent::*handler)()) {
        if (path.empty()) return;
        BindButtonClick(entity(), path, [self, handler] {
            if (MapMenuComponent* menu = self.get()) (menu->*handler)();
        });
    };
    bind(mysteryBoxButton, &MapMenuComponent::OnClickMysteryBoxButton);
    bind(dailyRewardButton, &MapMenuComponent::OnClickDailyRewardButton);
    bind(leaderboardButton, &MapMenuComponent::OnClickLeaderboardButton);
}

void MapMenuComponent::OnClickMysteryBoxButton() { Toggle(mysteryBoxComponent); }

void MapMenuComponent::OnClickDailyRewardButton() { Toggle(dailyRewardComponent); }

void MapMenuComponent::OnClickLeaderboardButton() { Toggle(leaderboardMenuComponent); }

namespace {
// The panel classes are handled here by their matching IsOpen, Open and Close members alone. The
// callbacks share a Ref, so a Panel whose component has been destroyed reports closed and ignores
// the other two calls.
template <class T>
std::optional<MapMenuComponent::Panel> PanelOf(T* component) {
    if (!component) return std::nullopt;
    engine::Ref<T> ref(component);
    return MapMenuComponent::Panel{[ref] { return ref && ref->IsOpen; },
                                   [ref] {
                                       if (ref) ref->Open();
                                   },
                                   [ref] {
                                       if (ref) ref->Close();
                                   }};
}
}  // namespace

std::optional<MapMenuComponent::Panel> MapMenuComponent::PanelAt(const std::string& path) const {
    if (path.empty()) return std::nullopt;
    engine::Entity* holder = entity().findHereOrInScene(path);
    if (!holder) return std::nullopt;
    // The first component found wins, in this order. A further panel class needs its own line here
    // and its field in Toggle's list.
    if (auto panel = PanelOf(holder->getComponent<MysteryBoxComponent>())) return panel;
    if (auto panel = PanelOf(holder->getComponent<DailyRewardComponent>())) return panel;
    return PanelOf(holder->getComponent<LeaderboardMenuComponent>());
}

bool MapMenuComponent::IsPanelOpen(const std::string& path) const {
    const auto panel = PanelAt(path);
    return panel && panel->isOpen();
}

void MapMenuComponent::Toggle(const std::string& path) {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    // Resolved before the other panels are touched: when the path leads to no panel, the click
    // sounds but leaves an open one standing.
    const auto own = PanelAt(path);
    if (!own) return;
    if (own->isOpen()) {
        own->close();
        return;
    }
    // With the daily reward open, a click on the leaderboard button finds its own panel closed,
    // passes over the closed mystery box, closes the daily reward, skips its own path and then
    // opens the leaderboard.
    for (const std::string* other : {&mysteryBoxComponent, &dailyRewardComponent, &leaderboardMenuComponent}) {
        if (*other == path) continue;
        if (const auto panel = PanelAt(*other); panel && panel->isOpen()) panel->close();
    }
    // Open may decline, as the leaderboard does without a login; the others are closed by then and
    // stay so.
    own->open();
}
