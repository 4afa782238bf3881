#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class PlayerComponent;

// The soldier's feet sensor (tagged "PlayerFeet"): a spring touching the feet, through the
// sensor's trigger or a collision, launches the soldier.
class PlayerFeetComponent : public engine::Component {
public:
    // The soldier that owns the feet; the nearest PlayerComponent above when left empty.
    engine::Ref<PlayerComponent> playerComponent;

    void onCreate() override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

private:
    void Touched(const engine::Entity* other);
};
