#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/persistence/player_data_manager.h"

// A panel of the armory shop that sells something for gold: a buy button with the price on
// it and a close button that hides the panel.
//
// Scene data names entity paths from the panel: `costText`, `buyButton` (a canvas group with
// the button) and `closeButton`.
class ArmoryBuyPanel : public engine::Component {
public:
    std::string costText = "BuyButton/Cost";
    std::string buyButton = "BuyButton";
    std::string closeButton = "CloseButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    virtual void OnClickBuyButton() = 0;
    void OnClickCloseButton();

protected:
    // Whether a press may charge `price` for `item`: it is `forSale` and affordable. A refusal
    // is logged as the `action`'s.
    static bool MayCharge(const std::string& action, const std::string& item, bool forSale, int price);
    // Spends the price, stored in one write with the list that records what it bought.
    static void DeductGold(int price, PlayerDataBatch alongside);
};
