#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/armory/iap_manager.h"

// A gold pack card of the shop's gold tab. While the purchase service is not initialised both
// texts read "loading" and the button is disabled; once it is, the card shows the pack's gold
// and the store's price, and its button buys the pack.
//
// Scene data: `enumShopId` (the pack) and entity paths from the card ("" is the card itself):
// `goldText`, `costText`, `goldShopButton`.
class GoldShopItemComponent : public engine::Component {
public:
    static constexpr const char* LoadingText = "loading";

    EnumShopId enumShopId = EnumShopId::Gold15000;
    std::string goldText = "Gold";
    std::string costText = "Cost";
    std::string goldShopButton;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void OnClickBuyButton();

private:
    engine::Routine LoadCostRoutine();
    void SetInteractable(bool interactable);

    engine::RoutineHandle _loadCost;
};
