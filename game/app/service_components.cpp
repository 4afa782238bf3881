/*
 * Fills the engine's component registry with the shared services' classes, each under a text key
 * that scene data uses to ask for it. It is one flat list with no state of its own.
 */
#include "game/app/service_components.h"

#include "engine/scene/component_registry.h"
#include "game/app/app_launcher.h"
#include "game/app/effect_animation_component.h"
#include "game/app/effects_component.h"
#include "game/app/game_resource_component.h"
#include "game/app/loading_component.h"
#include "game/app/loading_spinner_component.h"
#include "game/app/play_sound_component.h"
#include "game/app/popup_component.h"
#include "game/app/popup_ok_component.h"
#include "game/app/popup_yes_no_component.h"
#include "game/app/sound_component.h"

void RegisterServiceComponents() {
    // The string is the key and the template argument is the class. Renaming a class does not
    // change its key, and changing a key breaks scenes that still use the old one. A new shared
    // component needs its own line here before scenes can name it.
    engine::ComponentRegistry::add<AppLauncher>("AppLauncher");
    engine::ComponentRegistry::add<GameResourceComponent>("GameResourceComponent");
    engine::ComponentRegistry::add<SoundComponent>("SoundComponent");
    engine::ComponentRegistry::add<LoadingComponent>("LoadingComponent");
    engine::ComponentRegistry::add<LoadingSpinnerComponent>("LoadingSpinnerComponent");
    engine::ComponentRegistry::add<PopUpComponent>("PopUpComponent");
    engine::ComponentRegistry::add<PopUpOkComponent>("PopUpOkComponent");
    engine::ComponentRegistry::add<PopUpYesNoComponent>("PopUpYesNoComponent");
    engine::ComponentRegistry::add<PlaySoundComponent>("PlaySoundComponent");
    engine::ComponentRegistry::add<EffectsComponent>("EffectsComponent");
    engine::ComponentRegistry::add<EffectAnimationComponent>("EffectAnimationComponent");
}
