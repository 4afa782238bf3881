#include "game/armory/screens/gold_shop_item_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/armory/screens/iap_manager.h"

namespace {
bool serviceReady() {
    auto iap = IAPManager::Instance();
    return iap && iap->IsInitialized();
}
}  // namespace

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
    engine::Ref<GoldShopItemComponent> self(this);
    BindButtonClick(entity(), goldShopButton, [self] {
        if (GoldShopItemComponent* card = self.get()) card->OnClickBuyButton();
    });
}

void GoldShopItemComponent::onEnable() { _loadCost = startRoutine(LoadCostRoutine()); }

void GoldShopItemComponent::onDisable() { stopRoutine(_loadCost); }

engine::Routine GoldShopItemComponent::LoadCostRoutine() {
    auto* button = FindWidget<engine::UIButton>(entity(), goldShopButton);
    engine::Ref<engine::UIButton> buyButton(button);
    while (!serviceReady()) {
        SetTexts(LoadingText, LoadingText);
        if (engine::UIButton* live = buyButton.get()) live->interactable = false;
        co_await engine::NextFrame{};
    }
    if (engine::UIButton* live = buyButton.get()) live->interactable = true;
    SetTexts(std::to_string(IAPManager::GoldOf(enumShopId)),
             IAPManager::Instance()->GetProductPriceFromStore(IAPManager::ProductId(enumShopId)));
}

void GoldShopItemComponent::SetTexts(const std::string& gold, const std::string& cost) {
    SetWidgetText(entity(), goldText, gold);
    SetWidgetText(entity(), costText, cost);
}

void GoldShopItemComponent::OnClickBuyButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    if (auto iap = IAPManager::Instance()) iap->Buy(enumShopId);
}
