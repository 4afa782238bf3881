#pragma once
#include <string>

#include "engine/core/component.h"

namespace engine {
class Entity;
}

// A prisoner placed in the stage: the player touching it frees it once, which counts a rescue
// towards the prisoner star.
class PrisonerPickComponent : public engine::Component {
public:
    // Animation trigger of the rescue (the prisoner cheers and runs off).
    static constexpr const char* PickAnimator = "Pick";

    // Entity paths from this entity ("" is this entity): the prisoner's animator and the
    // collider the player touches, which is switched off at the rescue.
    std::string animator;
    std::string collider2D;

    void read(engine::FieldReader& reader) override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

    // Frees the prisoner; a prisoner already freed counts nothing.
    void AddPrisoner();
    bool IsPicked() const { return _isPicked; }

private:
    void OnTouch(const engine::Entity* other);

    bool _isPicked = false;
};
