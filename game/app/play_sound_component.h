#pragma once
#include "engine/core/component.h"
#include "game/app/enum_sound.h"

// Plays its sound positionally at its own entity when an animation event or a widget
// event calls PlaySound (animation events name the method "PlaySound").
// Scene field: "enumSound" (the sound's name, e.g. "SfxFootSteps").
class PlaySoundComponent : public engine::Component {
public:
    EnumSound enumSound = EnumSound::SfxClick;

    void read(engine::FieldReader& reader) override;
    bool onAnimationEvent(const std::string& method) override;

    void PlaySound();
};

// Reads a sound name from scene data into `out`; throws engine::ContentError for an unknown name.
void ReadEnumSoundField(engine::FieldReader& reader, const char* name, EnumSound& out);
