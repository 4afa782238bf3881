/*
 * Gives widgets their rectangle, their effective interactable state and a guarded way to run game
 * callbacks, each worked out from the entity that carries the widget.
 */
#include "engine/ui/ui_widget.h"

#include "engine/core/entity.h"
#include "engine/core/error_boundary.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"

namespace engine {

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Rect UIWidget::rect() const { return uiRectOf(entity()); }

bool UIWidget::interactableInHierarchy() const {
    if (!interactableSelf() || !isActiveAndEnabled()) return false;
    // Starts at the widget's own entity, so a group beside the widget counts too; a disabled group
    // blocks nothing.
    for (const Entity* e = entityPtr(); e; e = e->parent()) {
        const UIGroup* group = e->getComponent<UIGroup>();
        if (group && group->enabled() && !group->interactable) return false;
    }
    return true;
}

void UIWidget::callHandler(const std::function<void()>& handler, const char* what) {
    if (handler) guarded(what, typeName() + " on " + entity().path(), handler);
}

}  // namespace engine
