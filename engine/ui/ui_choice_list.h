#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/opacity.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_widget.h"

namespace engine {

// A drop-down list of texts. It shows the chosen option; a tap opens the list below it
// (above everything else), a tap on an option picks it, a tap elsewhere closes it.
class UIChoiceList : public UIWidget, public IOpacity {
public:
    std::vector<std::string> options;
    int fontSize = 28;
    bool interactable = true;
    Color textColor{0.1f, 0.1f, 0.12f, 1.0f};
    Color backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightColor{0.75f, 0.85f, 1.0f, 1.0f};
    std::function<void(int)> onValueChanged;

    void read(FieldReader& reader) override;
    void onDisable() override { open_ = false; }
    void drawWidget(DrawContext& context, const Rect& rect, float alpha) override;
    bool hasOverlay() const override { return open_; }
    void drawOverlay(DrawContext& context, const Rect& rect, float alpha) override;
    Rect overlayArea(const Rect& rect) const override;
    bool receivesPointer() const override { return true; }
    bool interactableSelf() const override { return interactable; }
    void pointerUp(const UIPointerEvent& event) override;

    int value() const { return value_; }
    // Picks an option (clamped to the list); onValueChanged only on a change and `notify`.
    void setValue(int index, bool notify = true);
    void setOptions(std::vector<std::string> list);
    // The text of the option shown, empty when there are no options.
    std::string captionText() const;
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open && !options.empty(); }

    float opacity() const override { return alpha_; }
    void setOpacity(float opacity) override { alpha_ = opacity; }

private:
    int value_ = 0;
    bool open_ = false;
    float alpha_ = 1.0f;
    UIText::Cache captionCache_;
    std::vector<UIText::Cache> optionCaches_;
};

}  // namespace engine
