#pragma once
#include <functional>

// Where the end of a lost stage goes. The stage's end screen installs its handler; until
// one is installed, a failure is only logged.
class MissionHooks {
public:
    // An empty function removes the handler.
    static void SetOnMissionFail(std::function<void()> onMissionFail);
    static void MissionFail();
    // What a revival plays again: the stage music unless replaced (for example by a test).
    static void SetOnPlayWorldMusic(std::function<void()> onPlayWorldMusic);
    static void PlayWorldMusic();

    static void Reset();
};
