#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"

// The debug panel of --debug runs, drawn with Dear ImGui over the window: a button opens and
// closes it; the password (a build setting) unlocks the debug actions until the game ends:
// reset the player data and preferences, skip the tutorial, set the reached world and stage
// (only ones that exist), set the gold (digits only, through the gold account so that every
// display redraws). One live panel survives scene loads; a later one destroys itself.
class DebugComponent : public engine::Component {
public:
    static DebugComponent* Instance();
    // Makes the persistent panel (the boot sequence does, for --debug runs only).
    static void Create();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void OnClickDebugButton();
    void OnClickPasswordButton();
    void OnClickClearPlayerDataButton();
    void OnClickSkipTutorialButton();
    void OnClickWorldButton();
    void OnCLickStageButton();
    void OnClickGoldButton();
    void ShowPasswordGroup();
    void ShowDebugGroup();

    // The panel's fields, as the ImGui widgets edit them.
    void SetPasswordText(std::string text) { _password = std::move(text); }
    void SetGoldText(std::string text) { _gold = std::move(text); }
    const std::string& GoldText() const { return _gold; }
    // 0-based choices of the world and stage lists ("1", "2", ...), kept within the lists.
    void ChooseWorldOption(int index);
    void ChooseStageOption(int index);

    bool IsOpen() const { return _isOpen; }
    bool IsShowDebug() const { return _isShowDebug; }
    // The debug button shows only while the game state's debug flag is set.
    bool IsDebugButtonShown() const;

    // The ImGui calls of one frame.
    void Draw();

    // Text typed into the gold field keeps only its digits.
    static std::string DigitsOnly(const std::string& text);
    // The gold a field text stands for: "" is 0, more than int32 holds is its largest value.
    static int32_t GoldOf(const std::string& digits);

private:
    bool _isShowDebug = false;
    bool _isOpen = false;
    std::string _password;
    std::string _gold;
    int _world = 0;
    int _stage = 0;
};
