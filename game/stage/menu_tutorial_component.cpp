/*
 * Shows a pointer and a cover together for the world-selection hint and ignores the other kinds.
 * Creation hides both and registers with the tutorial manager, and start sets the pointer pulsing.
 */
#include "game/stage/menu_tutorial_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "game/app/widget_lookup.h"
#include "game/stage/tutorial_pointer.h"

void MenuTutorialComponent::read(engine::FieldReader& reader) {
    reader.field("pointerImage", pointerImage);
    reader.field("cover", cover);
    reader.field("pointerTarget", pointerTarget);
}

void MenuTutorialComponent::onCreate() {
    // Hidden before the world map, which starts with the rest of the scene, can ask for it.
    Show(false);
    TutorialManager::SetInputTutorialComponent(engine::Ref<IInputTutorialComponent>(this));
}

void MenuTutorialComponent::onStart() { PulsePointer(FindWidgetEntity(entity(), pointerImage)); }

void MenuTutorialComponent::ShowTutorial(EnumTutorial kind) {
    if (kind != EnumTutorial::WorldSelect) return;
    Show(true);
    // With no target named, the pointer is shown where it already stands.
    if (pointerTarget.empty()) return;
    engine::Entity* pointer = FindWidgetEntity(entity(), pointerImage);
    engine::Entity* target = FindWidgetEntity(entity(), pointerTarget);
    if (pointer && target) PlacePointerOver(*pointer, *target);
}

void MenuTutorialComponent::HideTutorial(EnumTutorial kind) {
    // A request to hide another kind's hint must not take this one down, so the kind is checked
    // here too.
    if (kind == EnumTutorial::WorldSelect) Show(false);
}

void MenuTutorialComponent::Show(bool shown) {
    ShowWidget(entity(), pointerImage, shown);
    ShowWidget(entity(), cover, shown);
}
