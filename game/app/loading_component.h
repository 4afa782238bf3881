#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/app/loading_manager.h"

// The persistent loading overlay: the full-screen cover shown while a scene loads and the
// small busy indicator shown while an online answer is awaited, one at a time over a
// backdrop that blocks touches. The first one created serves for the whole run; copies in
// later scenes remove themselves.
// Scene fields name entities by path below this one (or from the scene root): "pool",
// "loadingHolder", "panel"; "loadingScreen" and "loadingPop" are template names.
class LoadingComponent : public engine::Component, public ILoadingComponent {
public:
    std::string pool = "Pool";
    std::string loadingHolder = "Holder";
    std::string loadingScreen = "UI/LoadingScreen";
    std::string loadingPop = "UI/LoadingPop";
    std::string panel = "Panel";

    static LoadingComponent* Instance();

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    engine::Entity* ShowLoading(EnumLoading kind) override;
    void ClearLoading() override;

    engine::Entity* Pool() const;
    engine::Entity* Holder() const;
    engine::Entity* Panel() const;

private:
    const std::string& templateOf(EnumLoading kind) const;

    bool _isDuplicate = false;
    mutable engine::Ref<engine::Entity> _pool, _holder, _panel;
};
