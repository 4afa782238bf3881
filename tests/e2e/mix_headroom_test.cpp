// The loudest moments of a stage mixed as the sound device would mix them, through the silent
// backend's mixer: music, gunfire, explosions and everything else at once stay below full
// scale, so nothing clips.
#include <algorithm>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mix_bus.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/time/time.h"
#include "game/app/sound_component.h"
#include "game/stage/game_over_manager.h"
#include "tests/e2e/game_session_fixture.h"

namespace {

using engine::MixBus;
using MixStats = engine::SilentAudioBackend::MixStats;

struct StageMix {
    MixStats whole;
    MixStats loudestSecond;  // the second with the highest peak
    double loudestAt = 0.0;
};

class MixHeadroomTest : public GameSessionTest, public ::testing::WithParamInterface<int> {
protected:
    // Plays the stage with the autopilot to its end, mixing every frame's sound.
    StageMix PlayAndMix(int stage) {
        engine::SilentAudioBackend* mixer = nullptr;
        GameSession& game = Launch(1, stage, true, [&](GameSession&) {
            auto backend = std::make_unique<engine::SilentAudioBackend>();
            mixer = backend.get();
            engine::Audio::setBackend(std::move(backend));
        });
        StageMix result;
        MixStats second;
        double secondStart = engine::Time::time(), last = secondStart;
        auto add = [](MixStats& into, const MixStats& part) {
            into.samples += part.samples;
            into.clipped += part.clipped;
            into.rawClipped += part.rawClipped;
            into.peak = std::max(into.peak, part.peak);
            into.rawPeak = std::max(into.rawPeak, part.rawPeak);
        };
        for (int frame = 0; frame < 300 * FramesPerSecond && !GameOverManager::IsResultsStored(); ++frame) {
            game.StepFrame();
            const double now = engine::Time::time();
            const MixStats part = mixer->mix(last, now);
            last = now;
            add(result.whole, part);
            add(second, part);
            if (now - secondStart >= 1.0) {
                if (second.peak > result.loudestSecond.peak) {
                    result.loudestSecond = second;
                    result.loudestAt = secondStart;
                }
                second = MixStats{};
                secondStart = now;
            }
        }
        return result;
    }
};

TEST_P(MixHeadroomTest, TheLoudestSecondOfTheStageDoesNotClip) {
    const StageMix mix = PlayAndMix(GetParam());
    RecordProperty("loudestSecondAt", std::to_string(mix.loudestAt));
    RecordProperty("loudestSecondPeak", std::to_string(mix.loudestSecond.peak));
    RecordProperty("clippedWithoutMasterLevel", std::to_string(mix.loudestSecond.rawClipped));
    ASSERT_GT(mix.whole.samples, 0u);
    EXPECT_EQ(mix.whole.clipped, 0u);
    EXPECT_LT(mix.loudestSecond.peak, MixBus::LimiterKnee) << "the mix keeps its headroom; the limiter has nothing to do";
    // The same second summed at the players' own levels goes beyond full scale: the master
    // level is what keeps it clean.
    EXPECT_GT(mix.loudestSecond.rawClipped, 0u);
}

// The music sits well below the effects, so that shots and blasts are heard over it.
TEST_F(GameSessionTest, TheMusicPlaysWellBelowTheEffects) {
    GameSession& game = Launch(1, 1, false);
    ASSERT_TRUE(game.RunUntilPlaying());
    SoundComponent* player = SoundComponent::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->BgmSource() && player->SfxSource());
    EXPECT_LE(player->BgmSource()->volume, 0.5f * player->SfxSource()->volume);
    for (const auto& child : player->Sfx3DHolder()->children()) {
        EXPECT_LE(player->BgmSource()->volume, 0.5f * child->getComponent<engine::AudioSource>()->volume) << child->name();
    }
}

INSTANTIATE_TEST_SUITE_P(WorldOne, MixHeadroomTest, ::testing::Values(1, 5),
                         [](const auto& info) { return "Stage1_" + std::to_string(info.param); });

}  // namespace
