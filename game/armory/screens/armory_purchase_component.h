#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/persistence/armory_models.h"
#include "game/persistence/player_data_manager.h"

// The purchase panel: a gear piece with its life bonus and a buy button that buys it for its
// price. Buying does not equip it.
//
// A press checks again what the button was drawn from (the piece unlocked and not bought, the
// catalogue's price not negative and affordable) and charges the price it reads then; when a
// check fails nothing is charged and the panel and cards are redrawn. The bought flag and the
// gold are stored in one write.
//
// Scene data names entity paths from the panel: `armoryBuyImage`, `costText`, `lifeText`,
// `buyButton` (a canvas group with the button) and `closeButton`.
class ArmoryPurchaseComponent : public engine::Component {
public:
    static constexpr int HeadIndex = 0;
    static constexpr int BodyIndex = 1;
    static constexpr int ArmsIndex = 2;
    static constexpr int FeetIndex = 3;

    std::string armoryBuyImage = "Picture";
    std::string costText = "BuyButton/Cost";
    std::string lifeText = "Life";
    std::string buyButton = "BuyButton";
    std::string closeButton = "CloseButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    void SetArmoryUpgradeComponent(EnumHead enumHead, bool isSold, int cost);
    void SetArmoryUpgradeComponent(EnumBody enumBody, bool isSold, int cost);
    void SetArmoryUpgradeComponent(EnumArms enumArms, bool isSold, int cost);
    void SetArmoryUpgradeComponent(EnumFeet enumFeet, bool isSold, int cost);
    void SetCost(bool isSold, int cost);
    void OnClickBuyButton();
    void OnClickCloseButton();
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
    // Spends the price, stored in one write with the list that marks the piece bought.
    void DeductGold(int price, PlayerDataBatch alongside);

    int _cost = -1;
    EnumHead _enumHead{};
    EnumBody _enumBody{};
    EnumArms _enumArms{};
    EnumFeet _enumFeet{};
    int _index = -1;
};
