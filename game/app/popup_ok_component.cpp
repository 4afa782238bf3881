/*
 * Runs a message dialog with a single button: a caller supplies the message, the action and the
 * close flag, and a press runs the action and may then clear the pop-up. The button is wired once
 * at creation, so the same instance can be refilled through SetPopUpOk. The label is looked up
 * when first needed and then remembered.
 */
#include "game/app/popup_ok_component.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_text.h"
#include "game/app/button_binding.h"
#include "game/app/popup_action.h"
#include "game/app/popup_manager.h"
#include "game/app/sound_manager.h"

void PopUpOkComponent::read(engine::FieldReader& reader) {
    reader.field("contentText", contentText);
    reader.field("okButton", okButton);
}

void PopUpOkComponent::onCreate() {
    engine::Ref<PopUpOkComponent> self(this);
    // The handler keeps a Ref, not a bare this, and checks it on each press, so a press after the
    // dialog is gone does nothing.
    BindButtonClick(entity(), okButton, [self] {
        if (PopUpOkComponent* dialog = self.get()) dialog->OnClickOkButton();
    });
}

engine::UIText* PopUpOkComponent::text() const {
    if (engine::UIText* cached = _contentText.get()) return cached;
    // An empty path means the label is on the dialog's own entity.
    engine::Entity* holder = contentText.empty() ? &entity() : entity().find(contentText);
    engine::UIText* found = holder ? holder->getComponent<engine::UIText>() : nullptr;
    if (!found) engine::Log::error("OK dialog " + entity().path() + ": no text \"" + contentText + "\"");
    // A failed search stores null, so the next call searches and logs again.
    _contentText = found;
    return found;
}

void PopUpOkComponent::SetPopUpOk(std::function<void()> onClickOk, std::string content, bool canClose) {
    _onClickOk = std::move(onClickOk);
    _canClose = canClose;
    if (engine::UIText* t = text()) t->setText(std::move(content));
}

const std::string& PopUpOkComponent::Content() const {
    static const std::string none;
    engine::UIText* t = text();
    return t ? t->text : none;
}

void PopUpOkComponent::OnClickOkButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    // Read before the action: a dialog it opens may reuse this instance with other settings.
    const bool canClose = _canClose;
    const bool noNewDialog = RunPopUpAction(_onClickOk);
    if (canClose && noNewDialog) PopUpManager::ClearPopUp();
}
