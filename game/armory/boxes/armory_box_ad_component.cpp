/*
 * Shows a timed offer for an item just picked up and, if the player accepts it and watches the
 * advert to its end, sets the item's ammunition to the offered amount. The box manager reaches
 * this component through the reference registered in onCreate and calls one of the typed
 * ShowDoubleAmmoAd overloads, which restart the countdown and remember the offer. The offer closes
 * either when the countdown ends or when the button is pressed. A press copies the offer into the
 * advert's callback, so Apply works without the component.
 */
#include "game/armory/boxes/armory_box_ad_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_slider.h"
#include "game/app/button_binding.h"
#include "game/app/game_manager.h"
#include "game/app/game_resource_manager.h"
#include "game/app/widget_lookup.h"
#include "game/armory/sprite_picture.h"
#include "game/combat/grenade_manager.h"
#include "game/combat/weapon_manager.h"
#include "game/online/ads_manager.h"

void ArmoryBoxAdComponent::read(engine::FieldReader& reader) {
    reader.field("armoryBoxAdGroup", armoryBoxAdGroup);
    reader.field("armoryBoxSlider", armoryBoxSlider);
    reader.field("armoryBoxImage", armoryBoxImage);
    reader.field("rewardBoxButton", rewardBoxButton);
    reader.field("coundownTime", coundownTime);
}

void ArmoryBoxAdComponent::onCreate() {
    // The manager holds one offer component, so the one created last replaces any earlier one.
    ArmoryBoxManager::SetRewardAdBoxComponent(engine::Ref<IArmoryBoxAdComponent>(this));
    BindButtonClick(entity(), rewardBoxButton, [this] { OnClickRewardBoxButton(); });
}

void ArmoryBoxAdComponent::onStart() { ShowWidget(entity(), armoryBoxAdGroup, false); }

// The countdown's end callback captures `this`, so the tween is stopped when the component is
// disabled.
void ArmoryBoxAdComponent::onDisable() { StopTimer(); }

void ArmoryBoxAdComponent::ShowDoubleAmmoAd(EnumWeapon enumWeapon, int ammoValue, const std::string& id) {
    ShowDoubleAmmoAd();
    // Only the enum that `isWeapon` selects has meaning; the other is value-initialized and Apply
    // does not read it.
    _offer = Offer{true, enumWeapon, EnumGrenade{}, ammoValue, id};
    ShowSprite(FindWidget<engine::UIImage>(entity(), armoryBoxImage), GameResourceManager::GetWeaponBoxSprite(enumWeapon));
}

void ArmoryBoxAdComponent::ShowDoubleAmmoAd(EnumGrenade enumGrenade, int ammoValue, const std::string& id) {
    ShowDoubleAmmoAd();
    _offer = Offer{false, EnumWeapon{}, enumGrenade, ammoValue, id};
    ShowSprite(FindWidget<engine::UIImage>(entity(), armoryBoxImage), GameResourceManager::GetGrenadeBoxSprite(enumGrenade));
}

void ArmoryBoxAdComponent::ShowDoubleAmmoAd() {
    // A second pick-up can arrive while an offer is still showing. Without this the first
    // countdown would go on and close the new offer early.
    StopTimer();
    auto* slider = FindWidget<engine::UISlider>(entity(), armoryBoxSlider);
    if (slider) {
        // With `coundownTime` at 5 the slider starts full at 5 of 5, and the linear tween brings
        // it to 3 after two seconds and to 0 after five.
        slider->maxValue = coundownTime;
        slider->setValue(coundownTime, false);
    }
    ShowWidget(entity(), armoryBoxAdGroup, true);
    // The tween holds a Ref and asks it again at each update, so a slider destroyed meanwhile is
    // skipped. With no slider in the scene the tween still runs and closes the offer on time.
    engine::Ref<engine::UISlider> drained(slider);
    _timer = engine::Tweens::value(&entity(), coundownTime, 0.0f, coundownTime,
                                   [drained](float value) {
                                       if (engine::UISlider* s = drained.get()) s->setValue(value, false);
                                   })
                 .setEase(engine::Ease::Linear)
                 .onComplete([this] { OnFinishTimer(); })
                 .id();
}

void ArmoryBoxAdComponent::OnFinishTimer() {
    // The tween has ended by itself, so its id is forgotten and a later StopTimer does not try to
    // kill it.
    _timer = 0;
    ShowWidget(entity(), armoryBoxAdGroup, false);
}

void ArmoryBoxAdComponent::StopTimer() {
    if (_timer == 0) return;
    engine::Runtime::current().tweens().kill(_timer);
    _timer = 0;
}

void ArmoryBoxAdComponent::OnClickRewardBoxButton() {
    // The copy is needed because another pick-up may overwrite `_offer` before the advert answers.
    const Offer offer = _offer;
    AdsManager::ShowRewardedVideoAd([offer](bool finished, const std::string&) {
        if (finished) Apply(offer);
    });
    // The offer closes on the press, whatever the advert's outcome, so the same offer is not left
    // on screen for a second press.
    StopTimer();
    ShowWidget(entity(), armoryBoxAdGroup, false);
}

void ArmoryBoxAdComponent::Apply(const Offer& offer) {
    if (GameManager::GetEnumGameState() != EnumGameState::Playing) {
        engine::Log::info("Double ammunition not given: the stage is over");
        return;
    }
    if (offer.isWeapon) {
        // The player may have changed weapon while the advert played; without this check another
        // weapon would get this one's amount.
        if (!WeaponManager::IsMounted(offer.enumWeapon, offer.playerId)) {
            engine::Log::info(std::string("Double ammunition not given: ") + ToString(offer.enumWeapon) +
                              " is no longer the player's weapon");
            return;
        }
        // The amount was doubled when the offer was made: a weapon handed over with 50 rounds
        // arrives here as 100, whatever was fired since.
        WeaponManager::SetWeaponAmmoCount(offer.ammoValue);
    } else {
        if (!GrenadeManager::IsMounted(offer.enumGrenade, offer.playerId)) {
            engine::Log::info(std::string("Double ammunition not given: ") + ToString(offer.enumGrenade) +
                              " is no longer the player's grenade");
            return;
        }
        GrenadeManager::SetGrenadeCount(offer.ammoValue);
    }
}

bool ArmoryBoxAdComponent::IsShown() const {
    // An empty path means the component's own entity; a path that finds nothing counts as not
    // shown.
    const engine::Entity* group = armoryBoxAdGroup.empty() ? &entity() : entity().find(armoryBoxAdGroup);
    return group && group->activeSelf();
}
