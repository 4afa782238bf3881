/*
 * Ties the drawing component types to the strings they are registered under. A new drawing
 * component needs its own line here, and changing a string breaks scene data that uses the old
 * one.
 */
#include "engine/render/render_components.h"

#include "engine/render/camera2d.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/point_light_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tilemap_renderer.h"
#include "engine/scene/component_registry.h"

namespace engine {

void registerRenderComponents() {
    ComponentRegistry::add<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::add<Camera2D>("Camera2D");
    ComponentRegistry::add<ParticleEmitter>("ParticleEmitter");
    ComponentRegistry::add<PointLight2D>("PointLight2D");
    ComponentRegistry::add<TilemapRenderer>("TilemapRenderer");
}

}  // namespace engine
