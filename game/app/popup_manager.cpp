/*
 * Shows OK and Yes/No dialogs through the registered component and fills them with their text and
 * actions. Both entry points work alike: show gets the dialog entity, its component is looked up,
 * the listener is told, and only then are the text and actions set.
 */
#include "game/app/popup_manager.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "game/app/popup_ok_component.h"
#include "game/app/popup_yes_no_component.h"

namespace {
struct State {
    engine::Ref<IPopUpComponent> component;
    std::uint64_t shownCount = 0;
    std::function<void(EnumPopUp, const std::string&)> shownListener;
};
State& state() {
    static State s;
    return s;
}

// The dialog entity of the kind, shown; nullptr (logged with the text) when there is none.
engine::Entity* show(EnumPopUp kind, const std::string& content) {
    // Without a component the count stays unchanged, so RunPopUpAction still lets the asking
    // dialog close.
    IPopUpComponent* component = state().component.get();
    if (!component) {
        engine::Log::warning(std::string("No dialog component: ") + EnumPopUpName(kind) + " \"" + content +
                             "\" not shown");
        return nullptr;
    }
    engine::Entity* dialog = component->ShowPopUp(kind);
    ++state().shownCount;
    if (!dialog) engine::Log::warning(std::string("Dialog ") + EnumPopUpName(kind) + " \"" + content + "\" could not be shown");
    return dialog;
}
}  // namespace

void PopUpManager::SetPopUpComponent(engine::Ref<IPopUpComponent> component) { state().component = component; }

bool PopUpManager::HasPopUpComponent() { return static_cast<bool>(state().component); }

void PopUpManager::ShowPopUpOk(std::function<void()> onClickOk, std::string content, bool canClose) {
    engine::Entity* dialog = show(EnumPopUp::PopUpOk, content);
    if (!dialog) return;
    auto* ok = dialog->getComponent<PopUpOkComponent>();
    if (!ok) {
        engine::Log::error("Dialog " + dialog->path() + " has no PopUpOkComponent: \"" + content + "\" not shown");
        // The entity is already on screen by now, so it and the backdrop are taken down rather
        // than left without text or working buttons.
        ClearPopUp();
        return;
    }
    // Must come before SetPopUpOk, because content is moved from there and the listener would get
    // an unspecified text.
    if (state().shownListener) state().shownListener(EnumPopUp::PopUpOk, content);
    ok->SetPopUpOk(std::move(onClickOk), std::move(content), canClose);
}

void PopUpManager::ShowPopUpYesNo(std::function<void()> onClickYes, std::function<void()> onClickNo,
                                  std::string content) {
    engine::Entity* dialog = show(EnumPopUp::PopUpYesNo, content);
    if (!dialog) return;
    auto* yesNo = dialog->getComponent<PopUpYesNoComponent>();
    if (!yesNo) {
        engine::Log::error("Dialog " + dialog->path() + " has no PopUpYesNoComponent: \"" + content + "\" not shown");
        ClearPopUp();
        return;
    }
    // As with the OK dialog, the listener has to read content before it is moved away.
    if (state().shownListener) state().shownListener(EnumPopUp::PopUpYesNo, content);
    yesNo->SetPopUpYesNo(std::move(onClickYes), std::move(onClickNo), std::move(content));
}

void PopUpManager::ClearPopUp() {
    // Does nothing, and logs nothing, when no component is registered.
    if (IPopUpComponent* component = state().component.get()) component->ClearPopUp();
}

// The count only grows, so compare two readings instead of relying on its value; closing a dialog
// does not lower it.
std::uint64_t PopUpManager::ShownCount() { return state().shownCount; }

// Replaces the previous listener; an empty function is skipped when dialogs are shown.
void PopUpManager::SetShownListener(std::function<void(EnumPopUp, const std::string&)> listener) {
    state().shownListener = std::move(listener);
}
