/*
 * Steps an atlas animation on a UIImage from the real time elapsed since the component was
 * enabled. The frame is computed from the total time rather than advanced by one, so a slow update
 * skips frames instead of slowing the spinner.
 */
#include "game/app/loading_spinner_component.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"
#include "engine/ui/ui_image.h"

void LoadingSpinnerComponent::read(engine::FieldReader& reader) {
    reader.field("atlas", atlas);
    reader.field("animation", animation);
}

// Restarts the animation and shows its first frame at once, without waiting for an update.
void LoadingSpinnerComponent::onEnable() {
    _elapsed = 0.0;
    showFrame();
}

void LoadingSpinnerComponent::onUpdate() {
    _elapsed += engine::Time::unscaledDeltaTime();
    showFrame();
}

void LoadingSpinnerComponent::showFrame() {
    const engine::SpriteAtlas* sheet = engine::SpriteAtlasLibrary::get(atlas);
    const engine::SpriteAnimation* clip = sheet ? sheet->animation(animation) : nullptr;
    auto* image = entity().getComponent<engine::UIImage>();
    if (!clip || clip->frames.empty() || !image) return;
    const auto count = static_cast<double>(clip->frames.size());
    double frame = std::floor(_elapsed * clip->fps);
    // With 8 frames at 12 fps, 0.75 s gives frame 9: looping wraps it to 1, otherwise it stays on
    // the last, 7.
    frame = clip->loop ? std::fmod(frame, count) : std::min(frame, count - 1.0);
    const std::string& name = clip->frames[static_cast<std::size_t>(frame)];
    // Sets the sprite only when it differs, as several updates can fall within one animation
    // frame.
    if (image->sprite != name || image->atlas != atlas) image->setSprite(atlas, name);
}
