#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class UIButton;
class UIText;
}  // namespace engine

// The OK dialog: a message and one button. Scene fields name entities by path below this
// one: "contentText" (a UIText) and "okButton" (a UIButton).
class PopUpOkComponent : public engine::Component {
public:
    std::string contentText = "Content";
    std::string okButton = "OkButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    // canClose false keeps the dialog up after OK; the action then runs on every press.
    void SetPopUpOk(std::function<void()> onClickOk, std::string content, bool canClose);

    // Plays the click, runs the action, then closes the dialog if it may close and the action
    // did not open another dialog.
    void OnClickOkButton();

    const std::string& Content() const;
    bool CanClose() const { return _canClose; }

private:
    engine::UIText* text() const;

    std::function<void()> _onClickOk;
    bool _canClose = true;
    mutable engine::Ref<engine::UIText> _contentText;
};
