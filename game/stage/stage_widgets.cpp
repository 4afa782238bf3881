/*
 * Copies plain widget values onto the drawn widgets found by path below the owner. An empty path
 * or a failed lookup leaves the scene untouched, so components may hold values with no drawn
 * counterpart.
 */
#include "game/stage/stage_widgets.h"

#include "engine/core/entity.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/app/widget_lookup.h"
#include "game/stage/image_sprite.h"

void Draw(engine::Entity& owner, const TextWidget& widget) {
    if (widget.path.empty()) return;
    if (engine::UIText* text = FindWidgetText(owner, widget.path)) text->setText(widget.text);
}

void Draw(engine::Entity& owner, const ButtonWidget& widget) {
    if (widget.path.empty()) return;
    if (auto* button = FindWidget<engine::UIButton>(owner, widget.path)) button->interactable = widget.interactable;
}

void Draw(engine::Entity& owner, const ImageWidget& widget) {
    if (widget.path.empty()) return;
    auto* image = FindWidget<engine::UIImage>(owner, widget.path);
    if (!image) return;
    image->entity().setActive(widget.visible);
    // An empty sprite name keeps the picture the image already has.
    if (!widget.sprite.empty()) ShowSprite(*image, widget.sprite);
}
