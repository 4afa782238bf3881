/*
 * Presents one advert at a time on a screen entity that is made once and reused. Present finds or
 * creates the overlay and hands it the viewing; each update advances the countdown, lets the
 * chosen viewer act and redraws, until a closed viewing leads to Finish, which hides the screen
 * and gives back the time scale. A non-null _viewing is the mark that an advert is showing, and
 * the instance and the viewer choice are shared statically.
 */
#include "game/online/advert_overlay_component.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"
#include "game/app/button_binding.h"
#include "game/app/widget_lookup.h"

namespace {
engine::Ref<AdvertOverlayComponent>& instanceSlot() {
    static engine::Ref<AdvertOverlayComponent> instance;
    return instance;
}
// Kept outside the component, so it can be chosen before any overlay exists.
EnumAdvertViewer& viewer() {
    static EnumAdvertViewer chosen = EnumAdvertViewer::Person;
    return chosen;
}
}  // namespace

AdvertOverlayComponent* AdvertOverlayComponent::Instance() { return instanceSlot().get(); }

void AdvertOverlayComponent::SetViewer(EnumAdvertViewer chosen) { viewer() = chosen; }

bool AdvertOverlayComponent::Present(std::shared_ptr<IAdvertViewing> viewing, bool pauseGame) {
    AdvertOverlayComponent* overlay = Instance();
    if (!overlay) {
        engine::Entity* made = engine::Runtime::current().instantiate(Template);
        if (made) made->setName(EntityName);
        overlay = made ? made->getComponent<AdvertOverlayComponent>() : nullptr;
        if (!overlay) {
            engine::Log::error(std::string("No advert overlay: the template ") + Template + " cannot be made");
            return false;
        }
    }
    // The viewing must not be null, as Show asks it for its kind at once.
    overlay->Show(std::move(viewing), pauseGame);
    return true;
}

void AdvertOverlayComponent::read(engine::FieldReader& reader) {
    reader.field("screen", screen);
    reader.field("kindText", kindText);
    reader.field("countdownText", countdownText);
    reader.field("skipButton", skipButton);
    reader.field("closeButton", closeButton);
}

void AdvertOverlayComponent::onCreate() {
    if (Instance()) {
        // A second overlay removes itself and returns before taking the slot or wiring its
        // buttons, so the first one stays in use.
        engine::Runtime::current().destroy(&entity());
        return;
    }
    instanceSlot() = engine::Ref<AdvertOverlayComponent>(this);
    entity().setPersistent(true);
    engine::Ref<AdvertOverlayComponent> self(this);
    BindButtonClick(entity(), skipButton, [self] {
        if (AdvertOverlayComponent* overlay = self.get()) overlay->OnClickSkipButton();
    });
    BindButtonClick(entity(), closeButton, [self] {
        if (AdvertOverlayComponent* overlay = self.get()) overlay->OnClickCloseButton();
    });
    ShowWidget(entity(), screen, false);
}

void AdvertOverlayComponent::onDestroy() {
    // A game paused by an advert is not left paused by the overlay's end.
    if (_viewing && _pausedGame) engine::Time::setTimeScale(_timeScaleBefore);
    _viewing.reset();
}

void AdvertOverlayComponent::Show(std::shared_ptr<IAdvertViewing> viewing, bool pauseGame) {
    _viewing = std::move(viewing);
    _pausedGame = pauseGame;
    if (pauseGame) {
        // Saved before the scale is set to 0: a game running at 0.5 goes back to 0.5, not to 1.
        _timeScaleBefore = engine::Time::timeScale();
        engine::Time::setTimeScale(0.0f);
    }
    SetWidgetText(entity(), kindText, _viewing->IsRewarded() ? "Rewarded video" : "Advertisement");
    ShowWidget(entity(), screen, true);
    Refresh();
}

void AdvertOverlayComponent::onUpdate() {
    if (!_viewing) return;
    // Unscaled time, because a paused game has a scaled delta of 0 and the countdown would never
    // end.
    _viewing->Advance(engine::Time::unscaledDeltaTime());
    switch (viewer()) {
        case EnumAdvertViewer::Person: break;
        // Asked on each update, so the viewing has to refuse Close until its countdown has ended.
        case EnumAdvertViewer::WatchToTheEnd: _viewing->Close(); break;
        case EnumAdvertViewer::SkipAtOnce:
            _viewing->Skip();
            _viewing->Close();  // an interstitial cannot be skipped: closed once it has ended
            break;
    }
    if (_viewing->IsClosed()) {
        Finish();
        // Finish has released the viewing, which Refresh would still read.
        return;
    }
    Refresh();
}

void AdvertOverlayComponent::Refresh() {
    // Rounded up, so 4.2 shows 5 and 0.3 shows 1; the ended text appears only when nothing is
    // left.
    const int seconds = static_cast<int>(std::ceil(_viewing->SecondsLeft()));
    std::string countdown;
    if (_viewing->IsRewarded()) {
        countdown = seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned";
    } else if (seconds > 0) {
        countdown = "Closes in " + std::to_string(seconds);
    }
    SetWidgetText(entity(), countdownText, countdown);
    ShowWidget(entity(), skipButton, _viewing->CanSkip());
    ShowWidget(entity(), closeButton, _viewing->CanClose());
}

void AdvertOverlayComponent::OnClickSkipButton() {
    if (!_viewing) return;
    _viewing->Skip();
    // The viewing may refuse the skip, so the screen ends only when it says it is closed.
    if (_viewing->IsClosed()) Finish();
}

void AdvertOverlayComponent::OnClickCloseButton() {
    if (!_viewing) return;
    _viewing->Close();
    if (_viewing->IsClosed()) Finish();
}

void AdvertOverlayComponent::Finish() {
    _viewing.reset();
    ShowWidget(entity(), screen, false);
    if (_pausedGame) engine::Time::setTimeScale(_timeScaleBefore);
    _pausedGame = false;
}
