/*
 * Registers two component types under their class names in the engine's registry, the same way
 * RegisterOnlineComponents does.
 */
#include "game/online/online_service_components.h"

#include "engine/scene/component_registry.h"
#include "game/online/advert_overlay_component.h"
#include "game/online/store_window_component.h"

void RegisterOnlineServiceComponents() {
    engine::ComponentRegistry::add<AdvertOverlayComponent>("AdvertOverlayComponent");
    engine::ComponentRegistry::add<StoreWindowComponent>("StoreWindowComponent");
}
