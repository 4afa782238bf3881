#pragma once
#include <string>

#include "engine/core/component.h"

namespace engine {
class Entity;
}

// The mystery-box panel of the world map's side menu: opens and closes with a scale
// animation and sells one box for OpenCost gold while the player can pay for it.
class MysteryBoxComponent : public engine::Component {
public:
    static constexpr int OpenCost = 500;
    static constexpr float ScaleTime = 0.2f;

    // Entity paths from this entity ("" is this entity): the panel that is scaled to show or
    // hide it, and its open button.
    std::string mysteryBoxGroup = "MysteryBoxGroup";
    std::string openButton = "MysteryBoxGroup/OpenButton";
    bool IsOpen = false;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    void Open();
    void Close();
    // Buys a box: 500 gold, then the reveal. Refused (nothing spent) when the gold is short or
    // when there is no reveal window to credit the box (logged).
    void OnClickOpenButton();
    // The open button can be pressed exactly when the gold covers OpenCost.
    void CheckGold();

private:
    void ScaleGroup(float to, bool opening);
};
