#pragma once
#include <functional>

// Where the end of a lost stage goes. The stage's end screen installs its handler; with none
// installed, a failure ends the stage (game state GameOver, once) and is logged.
class MissionHooks {
public:
    // An empty function removes the handler.
    static void SetOnMissionFail(std::function<void()> onMissionFail);
    static void MissionFail();
    static void Reset();
};
