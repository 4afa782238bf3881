/*
 * Passes sound requests to a plugged-in sink, or writes them to the log when there is none.
 */
#include "game/app/stage_sound.h"

#include <string>

#include "engine/platform/log.h"

namespace {

// A plain pointer used directly by each request, so it must be cleared before the sink is
// destroyed.
IStageSoundSink* sink = nullptr;

std::string describe(EnumSound sound) {
    const auto name = EnumSoundName(sound);
    // A sound without a name is logged by number, for example "sound 7".
    return name.empty() ? "sound " + std::to_string(static_cast<int>(sound)) : std::string(name);
}

}  // namespace

void StageSound::SetSink(IStageSoundSink* newSink) { sink = newSink; }

IStageSoundSink* StageSound::GetSink() { return sink; }

void StageSound::PlaySfx(EnumSound sound) {
    if (sink) {
        sink->PlaySfx(sound);
        return;
    }
    engine::Log::info("Play " + describe(sound));
}

void StageSound::PlayBgm(EnumSound sound, bool isLoop) {
    if (sink) {
        sink->PlayBgm(sound, isLoop);
        return;
    }
    engine::Log::info("Play music " + describe(sound) + (isLoop ? " looped" : " once"));
}

void StageSound::Play3DSfx(EnumSound sound, engine::Entity* target) {
    if (sink) {
        sink->Play3DSfx(sound, target);
        return;
    }
    engine::Log::info("Play " + describe(sound) + " positionally");
}
