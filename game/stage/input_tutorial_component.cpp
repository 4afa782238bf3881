/*
 * Moves one shared pointer between the anchors of the on-screen controls as hints are asked for.
 * Creation hides the pointer and registers the component with the tutorial manager, start sets it
 * pulsing, and each later request picks an anchor path by kind and places the pointer there.
 * Widgets are looked up by path on each call, so no entity pointer is kept.
 */
#include "game/stage/input_tutorial_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "game/app/widget_lookup.h"
#include "game/stage/tutorial_pointer.h"

void InputTutorialComponent::read(engine::FieldReader& reader) {
    reader.field("pointerImage", pointerImage);
    reader.field("runTutorialPosition", runTutorialPosition);
    reader.field("jumpTutorialPosition", jumpTutorialPosition);
    reader.field("ladderTutorialPosition", ladderTutorialPosition);
    reader.field("shootTutorialPosition", shootTutorialPosition);
}

void InputTutorialComponent::onCreate() {
    // Hidden before any zone can ask for it: the zones start with the rest of the scene.
    ShowWidget(entity(), pointerImage, false);
    TutorialManager::SetInputTutorialComponent(engine::Ref<IInputTutorialComponent>(this));
}

void InputTutorialComponent::onStart() { PulsePointer(FindWidgetEntity(entity(), pointerImage)); }

// The result points at a field of this component, so it must not outlive it; null means the kind
// has no anchor here.
const std::string* InputTutorialComponent::AnchorOf(EnumTutorial kind) const {
    switch (kind) {
        case EnumTutorial::Run: return &runTutorialPosition;
        case EnumTutorial::Jump: return &jumpTutorialPosition;
        case EnumTutorial::Ladder: return &ladderTutorialPosition;
        case EnumTutorial::Shoot: return &shootTutorialPosition;
        case EnumTutorial::WorldSelect: break;
    }
    return nullptr;
}

void InputTutorialComponent::ShowTutorial(EnumTutorial kind) {
    engine::Entity* pointer = FindWidgetEntity(entity(), pointerImage);
    if (!pointer) return;
    const std::string* anchorPath = AnchorOf(kind);
    if (!anchorPath) {
        pointer->setActive(false);
        return;
    }
    pointer->setActive(true);
    // When the anchor is not found, the pointer stays shown at its present position.
    if (engine::Entity* anchor = FindWidgetEntity(entity(), *anchorPath)) PlacePointerOver(*pointer, *anchor);
}

void InputTutorialComponent::HideTutorial(EnumTutorial) { ShowWidget(entity(), pointerImage, false); }
