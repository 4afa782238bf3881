/*
 * Ties each UI component type to the string it is registered under in the shared
 * ComponentRegistry, one template call per type. The strings match the class names but are
 * separate literals, so renaming a class leaves its key unchanged. Another component type needs
 * its header included and one more line here.
 */
#include "engine/ui/ui_components.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/ui_blocker.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_choice_list.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_field.h"

namespace engine {

void registerUiComponents() {
    ComponentRegistry::add<UICanvas>("UICanvas");
    ComponentRegistry::add<UIRect>("UIRect");
    ComponentRegistry::add<UIImage>("UIImage");
    ComponentRegistry::add<UIText>("UIText");
    ComponentRegistry::add<UIButton>("UIButton");
    ComponentRegistry::add<UIGroup>("UIGroup");
    ComponentRegistry::add<UISlider>("UISlider");
    ComponentRegistry::add<UIScrollView>("UIScrollView");
    ComponentRegistry::add<UITextField>("UITextField");
    ComponentRegistry::add<UIChoiceList>("UIChoiceList");
    ComponentRegistry::add<UIBlocker>("UIBlocker");
}

}  // namespace engine
