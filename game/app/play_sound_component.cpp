/*
 * Plays a configured sound at its entity on request, and turns sound names from scene data into
 * EnumSound values.
 */
#include "game/app/play_sound_component.h"

#include <string>

#include "engine/scene/field_reader.h"
#include "game/app/sound_manager.h"

void ReadEnumSoundField(engine::FieldReader& reader, const char* name, EnumSound& out) {
    const nlohmann::json* value = reader.take(name);
    // An absent field leaves the caller's default in place.
    if (!value) return;
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        // Walks the values up from 0 until one has no name, so the enum must stay contiguous; a
        // nameless value in the middle would hide those after it.
        for (int i = 0; !EnumSoundName(static_cast<EnumSound>(i)).empty(); ++i) {
            if (text == EnumSoundName(static_cast<EnumSound>(i))) {
                out = static_cast<EnumSound>(i);
                return;
            }
        }
    }
    reader.fail(name, "expected a sound name such as \"SfxClick\", got " + value->dump());
}

void PlaySoundComponent::read(engine::FieldReader& reader) { ReadEnumSoundField(reader, "enumSound", enumSound); }

bool PlaySoundComponent::onAnimationEvent(const std::string& method) {
    // Returns false for other method names, leaving those events to someone else.
    if (method != "PlaySound") return false;
    PlaySound();
    return true;
}

void PlaySoundComponent::PlaySound() { SoundManager::Play3DSfx(enumSound, &entity()); }
