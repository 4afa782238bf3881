#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/online/advert_viewing.h"

// The advertising service's full screen: one advert at a time above everything else, its
// countdown on real time, "Skip" while a rewarded advert may be skipped and "Close" once it has
// ended. While an advert covers the game the game's time scale is 0 (when the service is set
// to pause the game), and it is given back when the advert closes. The overlay is made from its
// template on the first show and then kept, hidden, across scene loads.
//
// Scene fields name entities by path below this one.
class AdvertOverlayComponent : public engine::Component {
public:
    static constexpr const char* Template = "UI/AdvertOverlay";
    // The name of the overlay's root entity ("Advert/Screen/SkipButton").
    static constexpr const char* EntityName = "Advert";

    std::string screen = "Screen";
    std::string kindText = "Screen/Kind";
    std::string countdownText = "Screen/Countdown";
    std::string skipButton = "Screen/SkipButton";
    std::string closeButton = "Screen/CloseButton";

    // Main thread. Puts `viewing` on screen, replacing nothing: the service shows one advert
    // at a time. False (logged) when the overlay's template cannot be made.
    static bool Present(std::shared_ptr<IAdvertViewing> viewing, bool pauseGame);
    static void SetViewer(EnumAdvertViewer viewer);
    static AdvertOverlayComponent* Instance();

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

    bool IsShowing() const { return _viewing != nullptr; }
    void OnClickSkipButton();
    void OnClickCloseButton();

private:
    void Show(std::shared_ptr<IAdvertViewing> viewing, bool pauseGame);
    void Refresh();
    void Finish();

    std::shared_ptr<IAdvertViewing> _viewing;
    bool _pausedGame = false;
    float _timeScaleBefore = 1.0f;
};
