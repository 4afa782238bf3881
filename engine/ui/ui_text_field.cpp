/*
 * Keeps a one-line UTF-8 string, edits it at its end and draws it with a caret. The editing state
 * is not stored here: isEditing compares the UI system's current field with this one. A release
 * inside the field starts editing; insertText and backspace then change the text and report it
 * through notifyChanged.
 */
#include "engine/ui/ui_text_field.h"

#include <cmath>

#include "engine/core/error_boundary.h"
#include "engine/core/entity.h"
#include "engine/render/draw_context.h"
#include "engine/render/font_library.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Counts the bytes that are not continuation bytes (10xxxxxx): "é" is C3 A9 and counts as 1.
std::size_t utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

void UITextField::read(FieldReader& reader) {
    reader.field("text", text);
    reader.field("placeholder", placeholder);
    reader.field("characterLimit", characterLimit);
    reader.field("fontSize", fontSize);
    reader.field("interactable", interactable);
    reader.field("textColor", textColor);
    reader.field("placeholderColor", placeholderColor);
    reader.field("backgroundColor", backgroundColor);
    if (characterLimit < 0) reader.fail("characterLimit", "must not be negative");
    if (fontSize <= 0) reader.fail("fontSize", "must be positive");
}

// A disabled field must not stay the UI system's editing target.
void UITextField::onDisable() {
    if (isEditing()) endEditing();
}

bool UITextField::isEditing() const { return UISystem::editing() == this; }

void UITextField::beginEditing() {
    if (!isEditing() && interactableInHierarchy()) UISystem::beginEditing(this);
}

void UITextField::endEditing() {
    if (!isEditing()) return;
    UISystem::endEditing();
}

void UITextField::pointerUp(const UIPointerEvent& event) {
    if (event.inside) beginEditing();
}

void UITextField::notifyChanged() {
    if (onValueChanged) guarded("Text field change", typeName() + " on " + entity().path(), [&] { onValueChanged(text); });
}

void UITextField::insertText(const std::string& typed) {
    std::string accepted;
    std::size_t length = utf8Length(text);
    // Whole characters only: a multi-byte character is taken or left as one.
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte tells how long the character is: C3 starts two bytes, E2 three, F0 four.
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        // A character cut short by the end of the input is dropped; what was accepted before it
        // still goes in.
        if (i + n > typed.size()) break;
        if (c < 0x20 || c == 0x7F) {  // control characters never enter a one-line field
            i += n;
            continue;
        }
        if (characterLimit > 0 && length >= static_cast<std::size_t>(characterLimit)) break;
        accepted.append(typed, i, n);
        ++length;
        i += n;
    }
    if (accepted.empty()) return;
    text += accepted;
    notifyChanged();
}

void UITextField::backspace() {
    if (text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so "aé" (61 C3 A9) is cut at index 1.
    std::size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.erase(cut);
    notifyChanged();
}

void UITextField::setText(const std::string& value, bool notify) {
    text = value;
    if (characterLimit > 0) {
        std::size_t count = 0, i = 0;
        for (; i < text.size(); ++i) {
            // The loop stops at the first character past the limit: with limit 2, "aéb" stops at
            // byte 3 and keeps "aé". Without a stop, i equals the size and the erase removes
            // nothing.
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == static_cast<std::size_t>(characterLimit)) break;
        }
        text.erase(i);
    }
    if (notify) notifyChanged();
}

void UITextField::drawWidget(DrawContext& context, const Rect& rect, float alpha) {
    const float a = alpha * alpha_ * (interactableInHierarchy() ? 1.0f : 0.6f);
    context.fillCanvas(rect, Color{backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a * a});
    // A tenth of the width, up to 12 units: width 80 pads 8 on each side, width 200 pads 12.
    const float pad = std::min(12.0f, rect.width * 0.1f);
    const Rect inner{rect.x + pad, rect.y, std::max(0.0f, rect.width - 2 * pad), rect.height};
    const bool showPlaceholder = text.empty() && !isEditing();
    const Color c = showPlaceholder ? placeholderColor : textColor;
    UIText::drawText(context, cache_, showPlaceholder ? placeholder : text, fontSize, false,
                     UIText::Alignment::MiddleLeft, false, inner, Color{c.r, c.g, c.b, c.a * a});
    // The caret shows during the first half of each second, on unscaled time so that it does not
    // follow the game's time scale.
    if (isEditing() && std::fmod(Time::unscaledTime(), 1.0) < 0.5) {
        const float textWidth = text.empty() ? 0.0f : FontLibrary::measure(text, fontSize, false, 0).x;
        const float caretH = fontSize * 1.1f;
        context.fillCanvas(Rect{inner.x + textWidth + 2.0f, rect.y + (rect.height - caretH) * 0.5f, 2.0f, caretH},
                           Color{textColor.r, textColor.g, textColor.b, a});
    }
}

}  // namespace engine
