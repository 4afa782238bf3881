/*
 * Draws the player's health and the equipped helmet's picture. onCreate registers with
 * HealthManager, which answers at once through SetHealth, so the first values are drawn before
 * onStart picks the picture. Widgets are looked up by path on each use, and a missing one is
 * skipped.
 */
#include "game/combat/health_component.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "game/app/game_resource_manager.h"
#include "game/app/database/armory_database_manager.h"

namespace {
template <class Widget>
Widget* widgetAt(const engine::Entity& self, const std::string& path) {
    const engine::Entity* target = path.empty() ? &self : self.find(path);
    return target ? target->getComponent<Widget>() : nullptr;
}
}  // namespace

void HealthComponent::read(engine::FieldReader& reader) {
    reader.field("healthSlider", healthSlider);
    reader.field("healthText", healthText);
    reader.field("headImage", headImage);
}

void HealthComponent::onCreate() { HealthManager::SetHealComponent(this); }

void HealthComponent::onStart() {
    engine::UIImage* picture = image();
    if (!picture) return;
    const auto heads = ArmoryDatabaseManager::GetArmoryHeadList();
    const ArmoryHeadModel* equipped = ArmoryDatabaseManager::FindEquipped(heads);
    if (!equipped) return;
    const SpriteRef sprite = GameResourceManager::GetHeadSprite(equipped->EnumHead);
    // "heads:iron" splits at index 5 into atlas "heads" and sprite "iron". Only the first colon
    // counts, so the sprite part may contain more.
    const auto colon = sprite.name.find(':');
    if (colon == std::string::npos) {
        // A reference that tests false leaves the picture as it is without a log entry.
        if (sprite) engine::Log::error(entity().path() + ": head picture '" + sprite.name + "' is not \"atlas:sprite\"");
        return;
    }
    picture->setSprite(sprite.name.substr(0, colon), sprite.name.substr(colon + 1));
}

void HealthComponent::SetHealth(int healthValue) {
    // Asked for on each call, so the power-ups' extra health is included. Health 2 of 3 reads
    // "2/3", and since AddHealth has no cap, "4/3" can appear too.
    const int maxHealth = HealthManager::GetMaxHealth();
    if (engine::UIText* label = text()) label->setText(std::to_string(healthValue) + "/" + std::to_string(maxHealth));
    if (engine::UISlider* bar = slider()) {
        // The range is set before the value, so the new value is not placed against an old
        // maximum.
        bar->maxValue = static_cast<float>(maxHealth);
        bar->setValue(static_cast<float>(healthValue), false);
    }
}

engine::UISlider* HealthComponent::slider() const { return widgetAt<engine::UISlider>(entity(), healthSlider); }
engine::UIText* HealthComponent::text() const { return widgetAt<engine::UIText>(entity(), healthText); }
engine::UIImage* HealthComponent::image() const { return widgetAt<engine::UIImage>(entity(), headImage); }
