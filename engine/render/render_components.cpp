#include "engine/render/render_components.h"

#include "engine/render/camera2d.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/point_light_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tilemap_renderer.h"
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

void registerRenderComponents() {
    ComponentRegistry::add<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::add<Camera2D>("Camera2D");
    ComponentRegistry::add<ParticleEmitter>("ParticleEmitter");
    ComponentRegistry::add<PointLight2D>("PointLight2D");
    ComponentRegistry::add<TilemapRenderer>("TilemapRenderer");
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
