#pragma once
#include <string>

#include "engine/core/component.h"

// The main menu's arena button (template "UI/ArenaButton"): a click plays the click sound and
// goes to the arena through MultiplayerManager. Scene field: "arenaButton", the path of the
// button below this entity ("" for the entity itself).
class MenuArenaComponent : public engine::Component {
public:
    std::string arenaButton;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    void OnClickMenuArenaButton();
};
