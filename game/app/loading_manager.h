#pragma once
#include "engine/core/object.h"
#include "game/app/enum_loading.h"

namespace engine {
class Entity;
}

// What LoadingManager calls on the persistent overlay component.
class ILoadingComponent {
public:
    virtual ~ILoadingComponent() = default;
    // Shows one overlay of the kind (replacing whichever is shown) and returns its entity.
    virtual engine::Entity* ShowLoading(EnumLoading kind) = 0;
    // Removes whichever overlay is shown.
    virtual void ClearLoading() = 0;
};

// The loading overlay: the full-screen cover of scene loads and the small busy indicator
// of online requests. With no live overlay component a request is dropped (reported once
// until one registers) and the Show operations return nullptr.
class LoadingManager {
public:
    static void SetLoadingComponent(engine::Ref<ILoadingComponent> component);
    static bool HasLoadingComponent();

    static engine::Entity* ShowLoadingScreen();
    static engine::Entity* ShowLoadingPop();
    static void ClearLoading();
};
