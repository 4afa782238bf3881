#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/armory/boxes/armory_box_manager.h"

// The double-ammunition offer of the stage's interface: for `coundownTime` seconds after a box
// was picked up it shows the item and a draining timer; its button plays a rewarded advert,
// and an advert watched to the end doubles the item's ammunition.
//
// The advert answers later: what to double (the kind, the amount, the player) is captured with
// the request, and applied only while the stage is still played and that kind is still
// mounted on that live player.
//
// Scene data names entity paths from this entity: `armoryBoxAdGroup` (the offer), its
// `armoryBoxSlider`, `armoryBoxImage` and `rewardBoxButton`.
class ArmoryBoxAdComponent : public engine::Component, public IArmoryBoxAdComponent {
public:
    std::string armoryBoxAdGroup = "Offer";
    std::string armoryBoxSlider = "Offer/Timer";
    std::string armoryBoxImage = "Offer/Picture";
    std::string rewardBoxButton = "Offer/WatchButton";
    float coundownTime = 5.0f;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;
    void onDisable() override;

    void ShowDoubleAmmoAd(EnumWeapon enumWeapon, int ammoValue, const std::string& id) override;
    void ShowDoubleAmmoAd(EnumGrenade enumGrenade, int ammoValue, const std::string& id) override;
    // Starts the offer's countdown.
    void ShowDoubleAmmoAd();
    void OnClickRewardBoxButton();
    void OnFinishTimer();

    bool IsShown() const;

private:
    struct Offer {
        bool isWeapon = true;
        EnumWeapon enumWeapon{};
        EnumGrenade enumGrenade{};
        int ammoValue = 0;
        std::string playerId;
    };
    static void Apply(const Offer& offer);
    void StopTimer();

    // What the offer shown doubles.
    Offer _offer;
    std::uint64_t _timer = 0;
};
