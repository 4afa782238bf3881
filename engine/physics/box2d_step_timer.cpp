// Box2D times every step for its profile (b2World::GetProfile), reading the system clock a dozen
// times per step: a noticeable share of a frame. The engine never reads that profile, so the
// game provides Box2D's timer itself, as one that never reads the clock. The library calls its
// timer through the dynamic symbol table, so this definition is the one every step uses; the
// profile then reads zero throughout.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace engine {
// Called by the physics world, so that the linker keeps this file in every program using it.
void useUntimedBox2dSteps() {}
}  // namespace engine
