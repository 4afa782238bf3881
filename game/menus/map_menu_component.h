#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"

// The world map's side menu: one button per panel (mystery box, daily reward, leaderboard).
// A button closes its own panel when it is open; otherwise it closes the other panels and
// opens its own, so at most one is open. A panel left empty in the layout (an online one
// in a build without the service) is skipped.
//
// Scene fields, entity paths below this one: "mysteryBoxComponent", "dailyRewardComponent",
// "leaderboardMenuComponent" (the panels), "mysteryBoxButton", "dailyRewardButton",
// "leaderboardButton".
class MapMenuComponent : public engine::Component {
public:
    std::string mysteryBoxComponent;
    std::string dailyRewardComponent;
    std::string leaderboardMenuComponent;
    std::string mysteryBoxButton;
    std::string dailyRewardButton;
    std::string leaderboardButton;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    void OnClickMysteryBoxButton();
    void OnClickDailyRewardButton();
    void OnClickLeaderboardButton();

    // Whether the panel at the path is open (false when there is none).
    bool IsPanelOpen(const std::string& path) const;

    // What the side menu asks of a panel.
    struct Panel {
        std::function<bool()> isOpen;
        std::function<void()> open;
        std::function<void()> close;
    };

private:
    std::optional<Panel> PanelAt(const std::string& path) const;
    void Toggle(const std::string& path);
};
