#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

/// What the static online managers send their requests on behalf of: one persistent entity
/// of the current runtime, made on first use. Its answers go when the runtime goes.
class OnlineRequesterComponent : public engine::Component {
public:
    static engine::Ref<OnlineRequesterComponent> Get();
};
