#pragma once
#include <functional>
#include <string>

#include "engine/core/opacity.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_widget.h"

namespace engine {

// A one-line text entry. A tap starts editing (the device's text input), typed text is
// appended up to `characterLimit` characters (0: no limit), Backspace removes the last
// character, Enter or a tap elsewhere ends editing.
class UITextField : public UIWidget, public IOpacity {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;
    int fontSize = 28;
    bool interactable = true;
    Color textColor{0.1f, 0.1f, 0.12f, 1.0f};
    Color placeholderColor{0.45f, 0.45f, 0.5f, 1.0f};
    Color backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    void read(FieldReader& reader) override;
    void onDisable() override;
    void drawWidget(DrawContext& context, const Rect& rect, float alpha) override;
    bool receivesPointer() const override { return true; }
    bool interactableSelf() const override { return interactable; }
    void pointerUp(const UIPointerEvent& event) override;

    bool isEditing() const;
    void beginEditing();
    void endEditing();
    // Typed text (UTF-8) and editing keys, from the UI system while editing.
    void insertText(const std::string& typed);
    void backspace();
    void setText(const std::string& value, bool notify = false);

    float opacity() const override { return alpha_; }
    void setOpacity(float opacity) override { alpha_ = opacity; }

private:
    void notifyChanged();
    UIText::Cache cache_;
    float alpha_ = 1.0f;
};

// Number of characters (code points) in UTF-8 text.
std::size_t utf8Length(const std::string& text);

}  // namespace engine
