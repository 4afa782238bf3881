#pragma once
#include <vector>

#include "game/app/content_problem.h"

// Every stage map converts and builds; placeholders are logged as a warning, not a problem.
std::vector<ContentProblem> CheckStages();
