#pragma once
#include <string>

#include "engine/core/component.h"

// The title screen until the full one comes: the game's name and a play button that opens
// the menu. Scene field: "playButton", the path of the button below this entity.
class SimpleTitleComponent : public engine::Component {
public:
    std::string playButton = "PlayButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    // Like the title tap: no click sound.
    void OnClickPlayButton();
};
