#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class UIText;
}

// The Yes/No dialog: a question and two buttons. Scene fields name entities by path below
// this one: "contentText" (a UIText), "yesButton" and "noButton" (UIButtons).
class PopUpYesNoComponent : public engine::Component {
public:
    std::string contentText = "Content";
    std::string yesButton = "YesButton";
    std::string noButton = "NoButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    void SetPopUpYesNo(std::function<void()> onClickYes, std::function<void()> onClickNo, std::string content);

    // Each plays the click, runs its action, then closes the dialog unless the action opened
    // another one.
    void OnClickYesButton();
    void OnClickNoButton();

    const std::string& Content() const;

private:
    engine::UIText* text() const;
    void answer(const std::function<void()>& action);

    std::function<void()> _onClickYes;
    std::function<void()> _onClickNo;
    mutable engine::Ref<engine::UIText> _contentText;
};
