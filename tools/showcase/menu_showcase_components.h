#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/stage/gold_manager.h"

// A gold counter on a text widget (the armory scene's top bar): the balance after every
// change of gold, while enabled. Scene field: "goldText" (entity path, "" for this entity).
class GoldTextComponent : public engine::Component, public IGoldComponent {
public:
    std::string goldText;

    void read(engine::FieldReader& reader) override;
    void onEnable() override;
    void onDisable() override;
    void UpdatePlayerGold(int value) override;
};

// Tabs that show one panel each (the armory scene's tab bar): a tab's button shows its panel
// and hides the others, and the shown tab's button is not interactable. Scene fields:
// "tabs" and "panels" (entity paths, in the same order) and "shown" (the first panel shown).
class PanelTabsComponent : public engine::Component {
public:
    std::vector<std::string> tabs;
    std::vector<std::string> panels;
    int shown = 0;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;
    void Show(int index);
};

void RegisterMenuShowcaseComponents();
