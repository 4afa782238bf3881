/*
 * Runs a question dialog with two buttons, each with its own action. Creation wires both buttons
 * once; SetPopUpYesNo then swaps in the actions and the question for each use. Both presses meet
 * in answer(), which leaves the pop-up standing only if the action reports that a new dialog took
 * over.
 */
#include "game/app/popup_yes_no_component.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_text.h"
#include "game/app/button_binding.h"
#include "game/app/popup_action.h"
#include "game/app/popup_manager.h"
#include "game/app/sound_manager.h"

void PopUpYesNoComponent::read(engine::FieldReader& reader) {
    reader.field("contentText", contentText);
    reader.field("yesButton", yesButton);
    reader.field("noButton", noButton);
}

void PopUpYesNoComponent::onCreate() {
    // Both handlers copy this Ref and test it on each press, so neither calls into a dialog that
    // no longer exists.
    engine::Ref<PopUpYesNoComponent> self(this);
    BindButtonClick(entity(), yesButton, [self] {
        if (PopUpYesNoComponent* dialog = self.get()) dialog->OnClickYesButton();
    });
    BindButtonClick(entity(), noButton, [self] {
        if (PopUpYesNoComponent* dialog = self.get()) dialog->OnClickNoButton();
    });
}

engine::UIText* PopUpYesNoComponent::text() const {
    if (engine::UIText* cached = _contentText.get()) return cached;
    engine::Entity* holder = contentText.empty() ? &entity() : entity().find(contentText);
    engine::UIText* found = holder ? holder->getComponent<engine::UIText>() : nullptr;
    if (!found) engine::Log::error("Yes/No dialog " + entity().path() + ": no text \"" + contentText + "\"");
    // Only a successful search is effectively cached; after a miss, every later call looks again
    // and logs again.
    _contentText = found;
    return found;
}

void PopUpYesNoComponent::SetPopUpYesNo(std::function<void()> onClickYes, std::function<void()> onClickNo,
                                        std::string content) {
    _onClickYes = std::move(onClickYes);
    _onClickNo = std::move(onClickNo);
    // Without a label the question is lost, but both actions are already in place and the buttons
    // still work.
    if (engine::UIText* t = text()) t->setText(std::move(content));
}

const std::string& PopUpYesNoComponent::Content() const {
    // Static, because the function returns a reference that must outlive the call when there is no
    // label.
    static const std::string none;
    engine::UIText* t = text();
    return t ? t->text : none;
}

void PopUpYesNoComponent::answer(const std::function<void()>& action) {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    if (RunPopUpAction(action)) PopUpManager::ClearPopUp();
}

void PopUpYesNoComponent::OnClickYesButton() { answer(_onClickYes); }
void PopUpYesNoComponent::OnClickNoButton() { answer(_onClickNo); }
