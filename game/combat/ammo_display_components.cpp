/*
 * Shows the weapon's ammunition and the grenade stock as text. Each display hands itself to its
 * manager in onCreate and is driven from then on through its two setters. Setting a maximum only
 * stores it; the text changes when a count is set, so a new maximum has to arrive before the count
 * that should show it. The texts are looked up by path at each count, and a missing one is logged
 * and skipped.
 */
#include "game/combat/ammo_display_components.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_text.h"

namespace {

engine::UIText* TextAt(const engine::Entity& from, const std::string& path) {
    engine::Entity* holder = from.findHereOrInScene(path);
    engine::UIText* text = holder ? holder->getComponent<engine::UIText>() : nullptr;
    if (!text) engine::Log::error("Count text \"" + path + "\" not found under " + from.path());
    return text;
}

std::string CountText(int value, int max) { return std::to_string(value) + "/" + std::to_string(max); }

}  // namespace

void WeaponAmmoComponent::read(engine::FieldReader& reader) {
    reader.field("weaponAmmoText", weaponAmmoText);
    reader.field("weaponAmmoUnliImage", weaponAmmoUnliImage);
}

void WeaponAmmoComponent::onCreate() { WeaponManager::SetWeaponAmmoComponent(this); }

void WeaponAmmoComponent::SetMaxWeaponAmmoCount(int weaponAmmoCount) { _maxWeaponAmmoCount = weaponAmmoCount; }

void WeaponAmmoComponent::SetWeaponAmmoCount(int value) {
    engine::UIText* text = TextAt(entity(), weaponAmmoText);
    engine::Entity* unlimited = entity().findHereOrInScene(weaponAmmoUnliImage);
    // UnlimitedAmmo is a marker and not a count: it hides the text and shows the sign. Any other
    // value does the reverse, so a change of weapon needs no separate reset.
    const bool isUnlimited = value == WeaponManager::UnlimitedAmmo;
    if (text) {
        text->entity().setActive(!isUnlimited);
        if (!isUnlimited) text->setText(CountText(value, _maxWeaponAmmoCount));
    }
    if (unlimited) unlimited->setActive(isUnlimited);
}

void GrenadeAmmoComponent::read(engine::FieldReader& reader) { reader.field("grenadeAmmoText", grenadeAmmoText); }

void GrenadeAmmoComponent::onCreate() { GrenadeManager::SetGrenadeComponent(this); }

void GrenadeAmmoComponent::SetMaxGrenadeCount(int grenadeCount) { _maxGrenadeCount = grenadeCount; }

void GrenadeAmmoComponent::SetGrenadeCount(int value) {
    if (engine::UIText* text = TextAt(entity(), grenadeAmmoText)) text->setText(CountText(value, _maxGrenadeCount));
}
