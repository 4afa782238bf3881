#pragma once
#include <functional>

#include "game/app/start_up_services.h"

// Start-up, run by the first launcher when it is created, after it has marked its entity to
// survive scene loads:
//   3. GameManager's debug flag = isDebug
//   4. becomeInstance() (the launcher records itself as the one live launcher)
//   5. command bus, 6. player data, 7. armory database, 8. ads, 9. login, 10. purchases
// The steps catch nothing: an error ends start-up there and reaches the caller. Start-up runs
// once per process; a later call (a second launcher) does nothing and returns false, even
// when the first run stopped at an error.
bool RunStartUp(bool isDebug, IStartUpServices& services, const std::function<void()>& becomeInstance = {});

// The same with the installed services (GetStartUpServices).
bool RunStartUp(bool isDebug, const std::function<void()>& becomeInstance = {});

bool HasStartUpRun();

// Lets a test run start-up again in the same process.
void ResetStartUpForTests();
