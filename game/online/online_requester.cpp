/*
 * Creates the requester on the first call and keeps it in a static reference; whenever that
 * reference tests false, a new persistent entity is made to carry another.
 */
#include "game/online/online_requester.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

engine::Ref<OnlineRequesterComponent> OnlineRequesterComponent::Get() {
    static engine::Ref<OnlineRequesterComponent> requester;
    if (!requester) {
        engine::Entity* entity = engine::Runtime::current().createEntity("Online Services");
        entity->setPersistent(true);
        requester = engine::Ref<OnlineRequesterComponent>(entity->addComponent<OnlineRequesterComponent>());
    }
    return requester;
}
