/*
 * Loads the group's three settings, which UISystem applies while it walks the entity tree.
 */
#include "engine/ui/ui_group.h"

#include "engine/scene/field_reader.h"

namespace engine {

void UIGroup::read(FieldReader& reader) {
    reader.field("alpha", alpha);
    reader.field("interactable", interactable);
    reader.field("blocksTouches", blocksTouches);
}

}  // namespace engine
