#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "game/app/content_problem.h"

// Checks the packaged content: every scene and template builds, the balance database holds
// what the game looks up. More checks join as content kinds are added.
std::vector<ContentProblem> CheckContent();

// `quillfire check-content`: prints every problem with its file; 0 only when all is well.
int RunCheckContent(std::ostream& out);
