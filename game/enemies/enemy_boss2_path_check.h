#pragma once
#include <string>
#include <vector>

namespace engine {
class Entity;
}

// The content check of the second boss in a built stage: its path needs its four points,
// and no leg of it (from where each part starts, then from point to point) may run through
// anything that kills (spikes, kill zones, killer tiles), with room for the parts' own size,
// since a part that touches a killer dies at once.
std::vector<std::string> CheckBoss2Paths(const engine::Entity& stage);
