#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
}

// A spring in the stage. When the soldier's feet touch it, it fires its "SpringUp" animation
// and plays SfxSpring at its place through the sound player; the feet themselves see the
// "Spring" tag and launch the soldier, so the spring never moves anyone. The entity carries
// the tag "Spring", a collider and this.
class SpringComponent : public engine::Component {
public:
    // The spring's animation; found on the entity or its children when left empty.
    engine::Ref<engine::Animator> anim;

    void read(engine::FieldReader& reader) override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

private:
    void touched(const engine::Entity* other);
};
