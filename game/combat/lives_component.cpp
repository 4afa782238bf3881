/*
 * Shows the lives count as text; onStart registers with LivesManager, which computes the count and
 * calls SetLife before the registration returns, and a missing text entity is skipped.
 */
#include "game/combat/lives_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_text.h"

void LivesComponent::read(engine::FieldReader& reader) { reader.field("livesText", livesText); }

void LivesComponent::onStart() { LivesManager::SetLivesComponent(this); }

void LivesComponent::SetLife(int lifeValue) {
    if (engine::UIText* label = text()) label->setText(std::to_string(lifeValue));
}

engine::UIText* LivesComponent::text() const {
    const engine::Entity* target = livesText.empty() ? &entity() : entity().find(livesText);
    return target ? target->getComponent<engine::UIText>() : nullptr;
}
