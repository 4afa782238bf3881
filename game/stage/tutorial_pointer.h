#pragma once

namespace engine {
class Entity;
}

// The pointer that shows the player where to tap (on the title and in the tutorial).

// Its pulse: scaled to 1.2 in 0.2 seconds and back to 1 in 0.2 seconds, linear, repeated for
// as long as the pointer lives. Nothing for no pointer.
void PulsePointer(engine::Entity* pointer);

// Moves the pointer widget so that its pivot (its tip) lies on the centre of the target
// widget, wherever either is anchored on the canvas.
void PlacePointerOver(engine::Entity& pointer, const engine::Entity& target);
