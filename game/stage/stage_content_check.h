#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/app/content_problem.h"

namespace engine {
class Entity;
}

// Every stage map converts and builds; placeholders are logged as a warning, not a problem.
// The checks registered below then look at each built stage.
std::vector<ContentProblem> CheckStages();

// A check of a built stage that a subsystem registers for what it places in stages (the
// bosses' paths); it names each problem it finds. Registering an owner again replaces its
// check.
using BuiltStageCheck = std::function<std::vector<std::string>(const engine::Entity& stage)>;
void AddBuiltStageCheck(const std::string& owner, BuiltStageCheck check);
