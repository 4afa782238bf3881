#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "game/app/content_problem.h"

// Checks the packaged content as the game uses it: every scene builds as a load builds it,
// every template builds, every stage the world map can open builds from its registry record,
// every stage map converts, and the balance database holds what the game looks up.
std::vector<ContentProblem> CheckContent();

// `quillfire check-content`: prints every problem with its file; 0 only when all is well.
int RunCheckContent(std::ostream& out);
