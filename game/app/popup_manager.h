#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "game/app/enum_popup.h"

namespace engine {
class Entity;
}

// What PopUpManager calls on the persistent dialog component.
class IPopUpComponent {
public:
    virtual ~IPopUpComponent() = default;
    // Shows the dialog of the kind (replacing whichever is shown) and returns its entity.
    virtual engine::Entity* ShowPopUp(EnumPopUp kind) = 0;
    // Hides whichever dialog is shown.
    virtual void ClearPopUp() = 0;
};

// Every message and question to the player: an OK dialog or a Yes/No dialog, one at a
// time over a backdrop that blocks touches. With no live dialog component a request is
// dropped (reported, with its text, in the log).
class PopUpManager {
public:
    static void SetPopUpComponent(engine::Ref<IPopUpComponent> component);
    static bool HasPopUpComponent();

    // canClose false keeps the dialog up after OK (its action runs on every press).
    static void ShowPopUpOk(std::function<void()> onClickOk, std::string content, bool canClose = true);
    static void ShowPopUpYesNo(std::function<void()> onClickYes, std::function<void()> onClickNo, std::string content);
    static void ClearPopUp();

    // Counts every dialog shown; a button compares it around its action to learn whether
    // the action opened a new dialog (which must then stay up).
    static std::uint64_t ShownCount();

    // Told the kind and text of every dialog once it is on screen (the run summary keeps them).
    // One listener; nullptr removes it.
    static void SetShownListener(std::function<void(EnumPopUp, const std::string&)> listener);
};
