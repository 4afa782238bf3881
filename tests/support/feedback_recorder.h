#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/time/time.h"
#include "game/app/enum_effects.h"
#include "game/app/enum_sound.h"
#include "game/app/feedback_sink.h"

// Every sound, positional sound, music request, effect and camera shake the game sent out, in
// order, in place of the sound player, the effects pools and the camera. Plugged in as the
// feedback sink from construction to destruction.
class FeedbackRecorder : public IFeedbackSink {
public:
    enum class Kind { Sfx, Sfx3D, Bgm, StopBgm, Effect, Shake };

    struct Event {
        Kind kind = Kind::Sfx;
        EnumSound sound{};       // Sfx, Sfx3D, Bgm
        bool isLoop = false;     // Bgm
        EnumEffects effect{};    // Effect
        float duration = 0.0f;   // Shake
        std::string target;      // Sfx3D, Effect: the target's name, "?" without one
        engine::Vec2 at;         // Sfx3D, Effect: where the target was when asked
        double time = 0.0;       // game time of the request

        bool isSound() const { return kind == Kind::Sfx || kind == Kind::Sfx3D; }

        // "sfx SfxGold", "sfx SfxSave at Checkpoint", "music BgmWin once", "music BgmWorld1 looped",
        // "music stopped", "effect BloodSplat at Soldier", "shake 0.30".
        std::string text() const {
            switch (kind) {
                case Kind::Sfx: return "sfx " + std::string(EnumSoundName(sound));
                case Kind::Sfx3D: return "sfx " + std::string(EnumSoundName(sound)) + " at " + target;
                case Kind::Bgm: return "music " + std::string(EnumSoundName(sound)) + (isLoop ? " looped" : " once");
                case Kind::StopBgm: return "music stopped";
                case Kind::Effect: return "effect " + std::string(EnumEffectsName(effect)) + " at " + target;
                case Kind::Shake: {
                    char text[32];
                    std::snprintf(text, sizeof text, "shake %.2f", duration);
                    return text;
                }
            }
            return "?";
        }
    };

    FeedbackRecorder() { FeedbackSink::Set(this); }
    ~FeedbackRecorder() override {
        if (FeedbackSink::Get() == this) FeedbackSink::Set(nullptr);
    }
    FeedbackRecorder(const FeedbackRecorder&) = delete;
    FeedbackRecorder& operator=(const FeedbackRecorder&) = delete;

    void PlaySfx(EnumSound sound) override {
        Event event = of(Kind::Sfx);
        event.sound = sound;
        record(event);
    }
    void PlayBgm(EnumSound sound, bool isLoop) override {
        Event event = of(Kind::Bgm);
        event.sound = sound;
        event.isLoop = isLoop;
        record(event);
    }
    void Play3DSfx(EnumSound sound, engine::Entity* target) override {
        Event event = of(Kind::Sfx3D);
        event.sound = sound;
        record(event, target);
    }
    void StopBgm() override { record(of(Kind::StopBgm)); }
    void ShowEffect(EnumEffects effect, engine::Entity* target) override {
        Event event = of(Kind::Effect);
        event.effect = effect;
        record(event, target);
    }
    void Shake(float duration) override {
        Event event = of(Kind::Shake);
        event.duration = duration;
        record(event);
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(e.text());
        return out;
    }
    // The sounds and music alone, as texts.
    std::vector<std::string> soundTexts() const {
        std::vector<std::string> out;
        for (const Event& e : events) {
            if (e.isSound() || e.kind == Kind::Bgm) out.push_back(e.text());
        }
        return out;
    }
    // The effects alone, as texts.
    std::vector<std::string> effectTexts() const {
        std::vector<std::string> out;
        for (const Event& e : events) {
            if (e.kind == Kind::Effect) out.push_back(e.text());
        }
        return out;
    }
    int count(const std::string& text) const {
        int n = 0;
        for (const Event& e : events) n += e.text() == text ? 1 : 0;
        return n;
    }
    // Plain and positional sounds.
    int sounds() const {
        int n = 0;
        for (const Event& e : events) n += e.isSound() ? 1 : 0;
        return n;
    }
    // Plain, positional or music requests of this sound.
    int sounds(EnumSound sound) const {
        int n = 0;
        for (const Event& e : events) n += (e.isSound() || e.kind == Kind::Bgm) && e.sound == sound ? 1 : 0;
        return n;
    }
    int effects() const { return countOf(Kind::Effect); }
    int effects(EnumEffects effect) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == Kind::Effect && e.effect == effect ? 1 : 0;
        return n;
    }
    int shakes() const { return countOf(Kind::Shake); }
    int countOf(Kind kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind ? 1 : 0;
        return n;
    }
    const Event* last(Kind kind) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->kind == kind) return &*it;
        }
        return nullptr;
    }
    const Event* lastEffect() const { return last(Kind::Effect); }
    // Game times at which this sound was asked for.
    std::vector<double> timesOf(EnumSound sound) const {
        std::vector<double> out;
        for (const Event& e : events) {
            if (e.isSound() && e.sound == sound) out.push_back(e.time);
        }
        return out;
    }
    void clear() { events.clear(); }

    std::vector<Event> events;

private:
    static Event of(Kind kind) {
        Event event;
        event.kind = kind;
        return event;
    }
    void record(Event event, engine::Entity* target = nullptr) {
        if (event.kind == Kind::Sfx3D || event.kind == Kind::Effect) {
            event.target = target ? target->name() : "?";
            if (target) event.at = target->position();
        }
        event.time = engine::Time::time();
        events.push_back(std::move(event));
    }
};
