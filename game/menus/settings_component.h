#pragma once
#include <string>

#include "engine/core/component.h"

// The settings tab: the music and sound switches (kept in the device preferences, so they
// hold in every scene and the next run), and the graphics, controls and credits windows and
// the privacy-policy page, and the online buttons (login, saving and loading the online copy).
//
// Scene fields, entity paths below this one (else from the scene root): "musicText",
// "soundText", "musicButton", "soundButton", "graphicsButton", "controlsButton",
// "creditsButton", "privacyPolicyButton"; the windows "graphicSettingsComponent",
// "controlsComponent", "creditsComponent"; "privacyPolicyUrl" (the build's address unless set).
class SettingsComponent : public engine::Component {
public:
    std::string musicText = "MusicButton/Label";
    std::string soundText = "SoundButton/Label";
    std::string musicButton = "MusicButton";
    std::string soundButton = "SoundButton";
    std::string graphicsButton = "GraphicsButton";
    std::string controlsButton = "ControlsButton";
    std::string creditsButton = "CreditsButton";
    std::string privacyPolicyButton = "PrivacyButton";
    std::string loginButton = "LoginButton";
    std::string saveDataButton = "SaveDataButton";
    std::string loadDataButton = "LoadDataButton";
    std::string onlineNotice = "OnlineNotice";
    std::string graphicSettingsComponent = "GraphicsWindow";
    std::string controlsComponent = "ControlsWindow";
    std::string creditsComponent = "CreditsWindow";
    std::string privacyPolicyUrl;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;

    void OnClickMusicButton();
    void OnClickSoundButton();
    void OnClickGraphicSettingsButton();
    void OnClickControlsButton();
    void OnClickPrivacyPolicyButton();
    void OnClickCreditsButton();

    // "Music On" / "Music Off", "Sound On" / "Sound Off".
    void CheckMusic();
    void CheckSound();

    const std::string& PrivacyPolicyUrl() const;
};
