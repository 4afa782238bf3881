/*
 * Registers the canvas with the UI system while it is enabled, and gives it a new, higher sequence
 * number at each enable.
 */
#include "engine/ui/ui_canvas.h"

#include "engine/scene/field_reader.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {
std::uint64_t nextCanvasSequence = 1;
}

void UICanvas::read(FieldReader& reader) { reader.field("sortOrder", sortOrder); }

void UICanvas::onEnable() {
    sequence_ = nextCanvasSequence++;
    UISystem::addCanvas(this);
}

void UICanvas::onDisable() { UISystem::removeCanvas(this); }

}  // namespace engine
