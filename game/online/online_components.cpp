/*
 * Adds four component types to the engine's registry, each under a string equal to its class name,
 * so that data naming one of these strings can refer to the type.
 */
#include "game/online/online_components.h"

#include "engine/scene/component_registry.h"
#include "game/online/backend_login.h"
#include "game/online/login_component.h"
#include "game/online/online_requester.h"
#include "game/online/social_login_dialog_component.h"

void RegisterOnlineComponents() {
    engine::ComponentRegistry::add<LoginComponent>("LoginComponent");
    engine::ComponentRegistry::add<SocialLoginDialogComponent>("SocialLoginDialogComponent");
    engine::ComponentRegistry::add<BackendLogin>("BackendLogin");
    engine::ComponentRegistry::add<OnlineRequesterComponent>("OnlineRequesterComponent");
}
