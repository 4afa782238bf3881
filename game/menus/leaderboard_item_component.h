#pragma once
#include <string>

#include "engine/core/component.h"

// One row of a leaderboard: rank, name and value, on the player's own background when the
// row is the player's. Paths below this entity.
class LeaderboardItemComponent : public engine::Component {
public:
    std::string rankText = "Rank";
    std::string nameText = "Name";
    std::string valueText = "Value";
    std::string leaderboardBackgroundImage = "";  // "" is this entity
    std::string spriteAtlas = "ui";
    std::string normalBackgroundSprite = "ui/panel";
    std::string youBackgroundSprite = "ui/button_green";

    void read(engine::FieldReader& reader) override;

    // rank is the position from 0 and shows as "1. " for 0.
    void SetLeaderboardItemComponent(const std::string& name, int rank, int value, bool isPlayer);
    // The player's row when the player is not on the page that came back: no rank.
    void SetUnrankedPlayer(const std::string& name, int value);

private:
    void Fill(const std::string& name, const std::string& rank, int value, bool isPlayer);
};
