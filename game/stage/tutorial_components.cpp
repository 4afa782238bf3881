/*
 * Registers the tutorial components under the type names that scene data uses, so changing a
 * string here breaks scenes that still carry the old one.
 */
#include "game/stage/tutorial_components.h"

#include "engine/scene/component_registry.h"
#include "game/stage/input_tutorial_component.h"
#include "game/stage/menu_tutorial_component.h"
#include "game/stage/tutorial_trigger_component.h"

void RegisterTutorialComponents() {
    engine::ComponentRegistry::add<InputTutorialComponent>("InputTutorialComponent");
    engine::ComponentRegistry::add<MenuTutorialComponent>("MenuTutorialComponent");
    engine::ComponentRegistry::add<TutorialTriggerComponent>("TutorialTriggerComponent");
}
