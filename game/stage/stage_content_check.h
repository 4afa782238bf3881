#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/app/content_problem.h"
#include "game/app/game_resource_component.h"

namespace engine {
class Entity;
}

// Every stage map converts and builds; placeholders are logged as a warning, not a problem.
// The checks registered below then look at each built stage.
std::vector<ContentProblem> CheckStages();

// The registry's campaign stages against the stage maps there are (`mapTemplates`, e.g.
// "Stages/W2S1" for stages/w2s1.tmj): every world and stage of the campaign has a record, and
// each record hands out its own stage's map, the one named after it, which must exist. A record
// handing out another stage's map (world 2 stage 1 playing the map of 1-1) is refused.
std::vector<ContentProblem> CheckWorldStageRecords(const std::vector<WorldStageResource>& records,
                                                   const std::set<std::string>& mapTemplates, int worlds,
                                                   int stagesPerWorld, const std::string& file);

// The stage templates of the maps under <assets>/stages.
std::set<std::string> StageMapTemplates();

// A check of a built stage that a subsystem registers for what it places in stages (the
// bosses' paths); it names each problem it finds. Registering an owner again replaces its
// check.
using BuiltStageCheck = std::function<std::vector<std::string>(const engine::Entity& stage)>;
void AddBuiltStageCheck(const std::string& owner, BuiltStageCheck check);
