/*
 * Moves a frame entity onto the focused button in each late update, and hides it when nothing is
 * focused or the button is inactive or on another canvas.
 */
#include "game/menus/focus_frame_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

void FocusFrameComponent::read(engine::FieldReader& reader) {
    reader.field("frame", frame);
    reader.field("padding", padding);
}

void FocusFrameComponent::onLateUpdate() {
    engine::Entity* shown = entity().find(frame);
    if (!shown) return;
    const engine::UIButton* focused = engine::UISystem::focused();
    auto* canvas = entity().getComponentInParent<engine::UICanvas>();
    const bool onThisCanvas = focused && focused->isActiveAndEnabled() && canvas &&
                              focused->entity().isDescendantOf(&canvas->entity());
    shown->setActive(onThisCanvas);
    if (!onThisCanvas) return;
    const engine::Rect area = engine::uiRectOf(focused->entity());
    // The frame is placed by its centre and padded on both sides: a button at x 100, 40 wide, with
    // padding 10 gives centre 120 and width 60.
    shown->setLocalPosition({area.x + area.width * 0.5f, area.y + area.height * 0.5f});
    if (auto* rect = shown->getComponent<engine::UIRect>()) {
        rect->size = {area.width + padding.x * 2.0f, area.height + padding.y * 2.0f};
    }
}
