#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

// What the loading overlay and the dialog holder share: one instance serves the whole run
// (it survives scene changes; copies in later scenes remove themselves), and it shows one
// overlay at a time over a backdrop that blocks touches. Overlays not shown wait, inactive,
// under a pool entity and are reused by name; the shown one sits under a holder entity.
// Scene fields name entities by path below this one (or from the scene root): "pool",
// "panel" (the backdrop) and the holder, whose field name each kind gives.
class PersistentOverlayComponent : public engine::Component {
public:
    std::string pool = "Pool";
    std::string holder = "Holder";
    std::string panel = "Panel";

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    engine::Entity* Pool() const;
    engine::Entity* Holder() const;
    engine::Entity* Panel() const;

protected:
    // The kind's own instance slot, and its registration with its manager.
    virtual engine::Ref<PersistentOverlayComponent>& InstanceSlot() const = 0;
    virtual void RegisterWithManager() = 0;

    void ReadParts(engine::FieldReader& reader, const char* holderField);
    // Hides whatever is shown, then shows the overlay `name` made from `templateName`.
    engine::Entity* ShowOverlay(const std::string& name, const std::string& templateName);
    void ClearOverlay();

private:
    bool _isDuplicate = false;
    mutable engine::Ref<engine::Entity> _pool, _holder, _panel;
};
