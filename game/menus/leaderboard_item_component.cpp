/*
 * Writes one leaderboard entry into the row's text and image widgets. Both public setters only
 * prepare the rank text and the player flag, then share Fill.
 */
#include "game/menus/leaderboard_item_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_image.h"
#include "game/app/widget_lookup.h"

void LeaderboardItemComponent::read(engine::FieldReader& reader) {
    reader.field("rankText", rankText);
    reader.field("nameText", nameText);
    reader.field("valueText", valueText);
    reader.field("leaderboardBackgroundImage", leaderboardBackgroundImage);
    reader.field("spriteAtlas", spriteAtlas);
    reader.field("normalBackgroundSprite", normalBackgroundSprite);
    reader.field("youBackgroundSprite", youBackgroundSprite);
}

// Rank 4 shows as "5. ".
void LeaderboardItemComponent::SetLeaderboardItemComponent(const std::string& name, int rank, int value, bool isPlayer) {
    Fill(name, std::to_string(rank + 1) + ". ", value, isPlayer);
}

// The empty rank overwrites the number a previous fill may have left, and the row counts as the
// player's.
void LeaderboardItemComponent::SetUnrankedPlayer(const std::string& name, int value) { Fill(name, "", value, true); }

void LeaderboardItemComponent::Fill(const std::string& name, const std::string& rank, int value, bool isPlayer) {
    SetWidgetText(entity(), nameText, name);
    SetWidgetText(entity(), rankText, rank);
    SetWidgetText(entity(), valueText, std::to_string(value));
    // Set for both kinds of row, because rows are reused: one that showed the player before must
    // get the normal background back.
    if (auto* background = FindWidget<engine::UIImage>(entity(), leaderboardBackgroundImage)) {
        background->setSprite(spriteAtlas, isPlayer ? youBackgroundSprite : normalBackgroundSprite);
    }
}
