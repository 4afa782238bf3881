#pragma once
#include <string>

#include "game/app/loading_manager.h"
#include "game/app/persistent_overlay_component.h"

// The persistent loading overlay: the full-screen cover shown while a scene loads and the
// small busy indicator shown while an online answer is awaited. Scene fields: "pool",
// "loadingHolder", "panel" (paths); "loadingScreen" and "loadingPop" (template names).
class LoadingComponent : public PersistentOverlayComponent, public ILoadingComponent {
public:
    std::string loadingScreen = "UI/LoadingScreen";
    std::string loadingPop = "UI/LoadingPop";

    static LoadingComponent* Instance();

    void read(engine::FieldReader& reader) override;

    engine::Entity* ShowLoading(EnumLoading kind) override;
    void ClearLoading() override;

protected:
    engine::Ref<PersistentOverlayComponent>& InstanceSlot() const override;
    void RegisterWithManager() override;
};
