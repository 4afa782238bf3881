/*
 * Picks the content of a box and passes its database row to the registered window. Nothing is
 * credited here: the window does that, so without a live one the draw is logged and dropped.
 */
#include "game/stage/mystery_box_manager.h"

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "game/stage/enum_powerup.h"
#include "game/stage/powerup_manager.h"

engine::Ref<IMysteryBoxCollectComponent> MysteryBoxManager::_mysteryBoxCollectComponent;

void MysteryBoxManager::SetMysteryBoxCollectComponent(engine::Ref<IMysteryBoxCollectComponent> component) {
    _mysteryBoxCollectComponent = component;
}

bool MysteryBoxManager::HasMysteryBoxCollectComponent() { return static_cast<bool>(_mysteryBoxCollectComponent); }

void MysteryBoxManager::Open() {
    // The upper bound is left out of the draw, so PlusLife itself does not come up. Reordering the
    // EnumPowerup values would change what a box can hold.
    const auto kind = static_cast<EnumPowerup>(
        engine::Random::range(static_cast<int>(EnumPowerup::PlusHealth), static_cast<int>(EnumPowerup::PlusLife)));
    const PowerUpModel model = PowerupManager::GetPowerupModel(kind);
    IMysteryBoxCollectComponent* window = _mysteryBoxCollectComponent.get();
    if (!window) {
        engine::Log::error("No mystery box window to reveal " + model.Name + ": it is not credited");
        return;
    }
    window->Open(model);
}

void MysteryBoxManager::ResetForTests() { _mysteryBoxCollectComponent.reset(); }
