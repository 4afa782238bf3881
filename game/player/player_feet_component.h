#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class SoldierComponent;

// The soldier's feet sensor (tagged "PlayerFeet"): a spring touching the feet, through the
// sensor's trigger or a collision, launches the soldier.
class PlayerFeetComponent : public engine::Component {
public:
    // The soldier that owns the feet; the nearest soldier above (the campaign soldier or the arena character) when left empty.
    engine::Ref<SoldierComponent> playerComponent;

    void onCreate() override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

private:
    void Touched(const engine::Entity* other);
};
