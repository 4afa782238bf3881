#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/armory/screens/enum_shop_id.h"

// One gold pack card of the gold shop. While the purchase service is not ready both texts read
// "loading" and the button cannot be pressed; once it is, the card shows the pack's gold and the
// store's price, and the button buys the pack.
//
// Widget fields are entity paths below this one.
class GoldShopItemComponent : public engine::Component {
public:
    static constexpr const char* LoadingText = "loading";

    EnumShopId enumShopId = EnumShopId::Gold15000;
    std::string goldText = "GoldText";
    std::string costText = "BuyButton/CostText";
    std::string goldShopButton = "BuyButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // Plays the click and buys the pack.
    void OnClickBuyButton();

private:
    engine::Routine LoadCostRoutine();
    void SetTexts(const std::string& gold, const std::string& cost);

    engine::RoutineHandle _loadCost;
};
