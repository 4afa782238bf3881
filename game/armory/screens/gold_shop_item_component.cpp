/*
 * Fills a gold pack card once the purchase service is ready and passes its button's click on as a
 * purchase. Enabling the card starts a routine that waits frame by frame for IAPManager, then
 * writes the final texts once; disabling stops it. The pack chosen in scene data decides both the
 * price looked up and the product bought.
 */
#include "game/armory/screens/gold_shop_item_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"

void GoldShopItemComponent::read(engine::FieldReader& reader) {
    reader.enumField("enumShopId", enumShopId,
                     {{"Gold15000", EnumShopId::Gold15000},
                      {"Gold40000", EnumShopId::Gold40000},
                      {"Gold100000", EnumShopId::Gold100000},
                      {"Gold240000", EnumShopId::Gold240000},
                      {"Gold560000", EnumShopId::Gold560000},
                      {"Gold1280000", EnumShopId::Gold1280000}});
    reader.field("goldText", goldText);
    reader.field("costText", costText);
    reader.field("goldShopButton", goldShopButton);
}

void GoldShopItemComponent::onCreate() {
    BindButtonClick(entity(), goldShopButton, [this] { OnClickBuyButton(); });
}

void GoldShopItemComponent::onEnable() { _loadCost = startRoutine(LoadCostRoutine()); }

// Stops a wait still in progress; the next onEnable starts the routine anew and so reads the price
// again.
void GoldShopItemComponent::onDisable() { stopRoutine(_loadCost); }

void GoldShopItemComponent::SetInteractable(bool interactable) {
    if (auto* button = FindWidget<engine::UIButton>(entity(), goldShopButton)) button->interactable = interactable;
}

engine::Routine GoldShopItemComponent::LoadCostRoutine() {
    // If the service is ready already, the loop body does not run and the card is filled without
    // showing the loading text.
    while (!IAPManager::IsInitialized()) {
        SetWidgetText(entity(), goldText, LoadingText);
        SetWidgetText(entity(), costText, LoadingText);
        SetInteractable(false);
        co_await engine::NextFrame{};
    }
    const GoldPack& pack = GoldPackOf(enumShopId);
    SetInteractable(true);
    SetWidgetText(entity(), goldText, pack.goldText);
    SetWidgetText(entity(), costText, IAPManager::GetProductPriceFromStore(pack.productId));
}

void GoldShopItemComponent::OnClickBuyButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    IAPManager::BuyProductID(GoldPackOf(enumShopId).productId);
}
