#pragma once
#include <string>

#include "engine/core/component.h"

// The in-stage pause: the pause button (and the devices' pause, Esc or Start) stops the game's
// time and shows the pause panel; Resume goes on, Quit goes back to the menu storing nothing
// of the stage. A pause is only taken while the stage is being played, so the end screen's
// animations never freeze. Scene fields, paths below this entity: "inGameMenu" (the panel),
// "pauseButton", "resumeButton", "quitButton".
class PauseComponent : public engine::Component {
public:
    std::string inGameMenu = "InGameMenu";
    std::string pauseButton = "PauseButton";
    std::string resumeButton = "InGameMenu/ResumeButton";
    std::string quitButton = "InGameMenu/QuitButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void OnClickPauseButton();
    void OnClickResumeButton();
    void OnClickQuitButton();

    bool IsPaused() const;

private:
    engine::Entity* Menu() const;
    void ShowMenu(bool shown);
};
