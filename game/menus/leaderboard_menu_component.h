#pragma once
#include <string>

#include "engine/core/component.h"

// Opens and closes the leaderboard panel of the world map's side menu. Opening needs a
// backend login; without one the player is asked to log in in the settings.
class LeaderboardMenuComponent : public engine::Component {
public:
    static constexpr float ScaleTime = 0.2f;
    static constexpr const char* LoginQuestion =
        "You need to be logged in to view leaderboards, do you want to go to settings to log in?";

    // Paths below this entity: the group scaled to show the panel, the LeaderboardComponent's
    // entity, and the close button.
    std::string leaderboardGroup = "LeaderboardGroup";
    std::string leaderboardComponent = "LeaderboardGroup";
    std::string closeButton = "LeaderboardGroup/CloseButton";
    bool IsOpen = false;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    void Open();
    void Close();

private:
    void ScaleGroup(float to, bool opening);
};
