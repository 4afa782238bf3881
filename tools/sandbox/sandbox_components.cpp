/*
 * Implements three demo components that react to engine callbacks: one counts and logs trigger
 * contacts, one spawns entities from a coroutine, and one starts an endless scale tween. Values
 * read from scene data must be in place before onStart, which uses them to start the routine or
 * tween.
 */
#include "tools/sandbox/sandbox_components.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/contact.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"

namespace sandbox {

using namespace engine;

void SandboxTriggerZone::onTriggerEnter(const Contact2D& contact) {
    ++entered;
    Log::info("Sandbox: " + contact.other->name() + " entered " + entity().name());
}

void SandboxTriggerZone::onTriggerExit(const Contact2D& contact) {
    ++exited;
    Log::info("Sandbox: " + contact.other->name() + " left " + entity().name());
}

void SandboxSpawner::read(FieldReader& r) {
    r.field("templateName", templateName);
    r.field("interval", interval);
    r.field("count", count);
}

void SandboxSpawner::onStart() { startRoutine(spawn()); }

Routine SandboxSpawner::spawn() {
    while (spawned < count) {
        // Waits before each spawn, the first included, so nothing appears at time zero.
        co_await WaitSeconds{interval};
        Entity* crate = Runtime::current().instantiate(templateName);
        // The x offset cycles through 0, 0.3 and 0.6, so consecutive crates do not all land on the
        // same spot.
        crate->setPosition(entity().position() + Vec2{0.3f * static_cast<float>(spawned % 3), 0.0f});
        ++spawned;
    }
}

void SandboxPulse::read(FieldReader& r) {
    r.field("toScale", toScale);
    r.field("period", period);
}

void SandboxPulse::onStart() {
    // A yoyo loop needs one pass out and one back, so each gets half the period: 0.6 s becomes 0.3
    // s each way.
    Tweens::scale(&entity(), {toScale, toScale}, period * 0.5f).setEase(Ease::InOutSine).setLoops(-1, LoopType::Yoyo);
}

void registerSandboxComponents() {
    ComponentRegistry::add<SandboxTriggerZone>("SandboxTriggerZone");
    ComponentRegistry::add<SandboxSpawner>("SandboxSpawner");
    ComponentRegistry::add<SandboxPulse>("SandboxPulse");
}

}  // namespace sandbox
