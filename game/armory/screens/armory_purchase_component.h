#pragma once
#include <string>

#include "game/armory/screens/armory_buy_panel.h"
#include "game/persistence/armory_models.h"

// The purchase panel: a gear piece with its life bonus and a buy button that buys it for its
// price. Buying does not equip it.
//
// A press checks again what the button was drawn from (the piece unlocked and not bought, the
// catalogue's price not negative and affordable) and charges the price it reads then; when a
// check fails nothing is charged and the panel and cards are redrawn. The bought flag and the
// gold are stored in one write.
//
// Scene data names entity paths from the panel: `armoryBuyImage` and `lifeText`, and those of
// ArmoryBuyPanel.
class ArmoryPurchaseComponent : public ArmoryBuyPanel {
public:
    static constexpr int HeadIndex = 0;
    static constexpr int BodyIndex = 1;
    static constexpr int ArmsIndex = 2;
    static constexpr int FeetIndex = 3;

    std::string armoryBuyImage = "Picture";
    std::string lifeText = "Life";

    void read(engine::FieldReader& reader) override;

    void SetArmoryUpgradeComponent(EnumHead enumHead, bool isSold, int cost);
    void SetArmoryUpgradeComponent(EnumBody enumBody, bool isSold, int cost);
    void SetArmoryUpgradeComponent(EnumArms enumArms, bool isSold, int cost);
    void SetArmoryUpgradeComponent(EnumFeet enumFeet, bool isSold, int cost);
    void SetCost(bool isSold, int cost);
    void OnClickBuyButton() override;
    // Each buys the remembered piece of its slot; false when a check at the press refused it.
    bool UpdateHeadArmory();
    bool UpdateBodyArmory();
    bool UpdateArmsArmory();
    bool UpdateFeetArmory();

    int Index() const { return _index; }
    int Cost() const { return _cost; }

private:
    // A locked piece's panel (drawn after a refused press) cannot be bought either.
    template <class Kind>
    void SetUp(Kind kind, bool isSold, int cost, bool isUnlocked = true);
    template <class Kind>
    bool Buy(Kind kind);

    int _cost = -1;
    EnumHead _enumHead{};
    EnumBody _enumBody{};
    EnumArms _enumArms{};
    EnumFeet _enumFeet{};
    int _index = -1;
};
