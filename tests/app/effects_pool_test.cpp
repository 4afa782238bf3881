/*
 * Checks the effect pools: a request names a kind and a target entity, and EffectsManager has the
 * registered EffectsComponent activate an inactive child of that kind's holder at the target's
 * position. The EffectsTest suites build pools of plain entities with makePools, so an effect
 * stays active until the test deactivates it by hand. The packaged suite instantiates the shipped
 * pools, whose objects carry an animation and go inactive when it has run out. Both need a frame
 * between building the pools and the first request, because the component registers and empties
 * its pools when it starts.
 */
#include <gtest/gtest.h>

#include "game/app/effect_animation_component.h"
#include "game/app/effects_component.h"
#include "game/app/effects_manager.h"
#include "engine/render/sprite_renderer.h"
#include "sound_test_fixture.h"

namespace {

class EffectsTest : public SoundTest {
protected:
    // Pools of `perPool` plain children (no animation), as "Explosions", "BulletFades", ...
    EffectsComponent* makePools(int perPool, bool startActive = true) {
        engine::Entity* root = runtime->createEntity("Effects");
        // The root stays inactive while the holders, their children and the component are added,
        // so the component starts with the whole hierarchy in place. Activating it earlier would
        // let it start before its pools exist.
        root->setActive(false);
        for (const char* holder : {"Explosions", "BulletFades", "BloodSplats", "PickUpItems"}) {
            engine::Entity* h = runtime->createEntity(holder, root);
            // Children are named after their holder and index, for example "Explosions 0", and
            // their order of creation is the order in which the tests expect them to be used.
            for (int i = 0; i < perPool; ++i) runtime->createEntity(std::string(holder) + " " + std::to_string(i), h)->setActive(startActive);
        }
        auto* effects = root->addComponent<EffectsComponent>();
        root->setActive(true);
        advance(1.0 / 60);  // start: registers and empties the pools
        return effects;
    }
    engine::Entity* target(engine::Vec2 at) {
        engine::Entity* t = runtime->createEntity("Target");
        t->setPosition(at);
        return t;
    }
    // Counts by each child's own flag, not by its state in the hierarchy, so an inactive parent
    // would not make a pool look empty.
    static int activeChildren(engine::Entity* holder) {
        int n = 0;
        for (const auto& c : holder->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(EffectsTest, StartRegistersAndDeactivatesEveryPooledObject) {
    // The children begin active here, so a count of zero can come only from the component having
    // turned them off.
    EffectsComponent* effects = makePools(3, true);
    EXPECT_TRUE(EffectsManager::HasEffectComponent());
    for (auto kind : {EnumEffects::Explosion, EnumEffects::BulletFade, EnumEffects::BloodSplat, EnumEffects::PickUpItem}) {
        EXPECT_EQ(activeChildren(effects->Holder(kind)), 0) << EnumEffectsName(kind);
    }
}

// One row of the kind table: the requested kind, the holder expected to serve it, and whether the
// request is expected to play the explosion sound.
struct KindCase {
    EnumEffects kind;
    const char* holder;
    bool explosionSound;
    // GoogleTest finds this friend when it prints a parameter. The kind is printed as a number
    // because a value outside the enum has no name to show.
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.holder << " for kind " << static_cast<int>(c.kind); }
};

class EffectKindTest : public EffectsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EffectKindTest, ShowEffectActivatesTheFirstInactiveObjectOfItsPoolAtTheTarget) {
    const KindCase& c = GetParam();
    makeSoundPlayer();
    EffectsComponent* effects = makePools(2);
    engine::Entity* holder = effects->entity().find(c.holder);
    ASSERT_NE(holder, nullptr);

    // Two targets at different places show which object served which request: child 0 is still
    // active when the second request comes, so that one has to take child 1.
    engine::Entity* a = target({3, 1});
    engine::Entity* b = target({-2, 4});
    EffectsManager::ShowEffect(c.kind, a);
    EffectsManager::ShowEffect(c.kind, b);
    EXPECT_TRUE(holder->child(0)->activeSelf());
    EXPECT_EQ(holder->child(0)->position(), a->position());
    EXPECT_TRUE(holder->child(1)->activeSelf());
    EXPECT_EQ(holder->child(1)->position(), b->position());
    // Two requests give two voices for Explosion and none for the other rows, including kind 9,
    // which uses the Explosions pool but stays silent.
    EXPECT_EQ(voicesOf("SfxExplosion.wav").size(), c.explosionSound ? 2u : 0u);

    int activeElsewhere = 0;
    for (auto kind : {EnumEffects::Explosion, EnumEffects::BulletFade, EnumEffects::BloodSplat, EnumEffects::PickUpItem}) {
        // Holders are compared instead of kinds because kind 9 shares the Explosions holder.
        // Comparing kinds would count that pool's two active objects as stray ones.
        if (effects->Holder(kind) != holder) activeElsewhere += activeChildren(effects->Holder(kind));
    }
    EXPECT_EQ(activeElsewhere, 0);

    holder->child(0)->setActive(false);  // the first effect has finished
    engine::Entity* d = target({7, 7});
    // Child 1 is still busy and child 0 is free again, so the third request lands on child 0. The
    // search therefore does not simply continue after the last object used.
    EffectsManager::ShowEffect(c.kind, d);
    EXPECT_EQ(holder->child(0)->position(), d->position());
}

INSTANTIATE_TEST_SUITE_P(Kinds, EffectKindTest,
                         ::testing::Values(KindCase{EnumEffects::Explosion, "Explosions", true},
                                           KindCase{EnumEffects::BulletFade, "BulletFades", false},
                                           KindCase{EnumEffects::BloodSplat, "BloodSplats", false},
                                           KindCase{EnumEffects::PickUpItem, "PickUpItems", false},
                                           KindCase{static_cast<EnumEffects>(9), "Explosions", false}),
                         [](const auto& info) {
                             // Kind 9 has an empty name, and GoogleTest does not accept an empty
                             // test name, so that row gets a fixed one.
                             const auto name = EnumEffectsName(info.param.kind);
                             return name.empty() ? std::string("OutsideTheTable") : std::string(name);
                         });

TEST_F(EffectsTest, ExhaustedPoolShowsNothingButAnExplosionStillSounds) {
    SoundComponent* sound = makeSoundPlayer(4);
    EffectsComponent* effects = makePools(1);
    engine::Entity* first = target({1, 1});
    EffectsManager::ShowEffect(EnumEffects::Explosion, first);
    EffectsManager::ShowEffect(EnumEffects::BloodSplat, first);

    // Each pool holds one object and the first pair of requests has taken it. The late requests
    // must leave both objects at (1, 1) instead of moving them to (9, -3).
    engine::Entity* late = target({9, -3});
    EffectsManager::ShowEffect(EnumEffects::Explosion, late);
    EffectsManager::ShowEffect(EnumEffects::BloodSplat, late);
    EXPECT_EQ(effects->Holder(EnumEffects::Explosion)->child(0)->position(), first->position());
    EXPECT_EQ(effects->Holder(EnumEffects::BloodSplat)->child(0)->position(), first->position());
    EXPECT_EQ(voicesOf("SfxExplosion.wav").size(), 2u);
    // The second 3D voice belongs to the late explosion, so its position shows that the sound
    // follows the request even when no object could be shown.
    EXPECT_EQ(sound->Sfx3DHolder()->child(1)->position(), late->position()) << "the explosion is heard where it happened";
    EXPECT_TRUE(errors.empty());
}

TEST_F(EffectsTest, RequestsWithoutALiveEffectsComponentAreDroppedAndReportedOnce) {
    EffectsComponent* effects = makePools(1);
    runtime->destroy(&effects->entity());
    advance(0.1);
    EXPECT_FALSE(EffectsManager::HasEffectComponent());
    engine::Entity* t = target({0, 0});
    EffectsManager::ShowEffect(EnumEffects::BulletFade, t);
    EffectsManager::ShowEffect(EnumEffects::PickUpItem, t);
    // The two dropped requests are of different kinds and still give one warning, so the report is
    // not repeated per kind.
    EXPECT_EQ(warnings.size(), 1u);

    EffectsComponent* next = makePools(1);  // the next scene's effects take over
    EffectsManager::ShowEffect(EnumEffects::PickUpItem, t);
    EXPECT_TRUE(next->Holder(EnumEffects::PickUpItem)->child(0)->activeSelf());
}

TEST_F(EffectsTest, ShakesBeforeAnyCameraRegisteredAreDroppedAndReportedOnce) {
    EffectsManager::Shake(EffectsManager::ExplosionShake);
    EffectsManager::Shake(EffectsManager::ExplosionShake);
    // No camera exists in this test, so both shakes are dropped. The missing camera counts as a
    // warning and leaves the error list empty.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(EffectsTest, EffectWithoutATargetIsReportedAndShowsNothing) {
    EffectsComponent* effects = makePools(1);
    EffectsManager::ShowEffect(EnumEffects::BloodSplat, nullptr);
    // A null target must not use up a pooled object, and it is logged as an error, unlike a
    // missing component, which gives a warning.
    EXPECT_EQ(activeChildren(effects->Holder(EnumEffects::BloodSplat)), 0);
    EXPECT_EQ(errors.size(), 1u);
}

// The packaged pools: each effect plays its animation once and goes back to its pool.
class PackagedEffectsTest : public EffectsTest, public ::testing::WithParamInterface<EnumEffects> {};

TEST_P(PackagedEffectsTest, EffectPlaysItsAnimationOnceThenReturnsToItsPool) {
    makeSoundPlayer();
    engine::Entity* pools = runtime->instantiate("Effects/EffectsPools");
    ASSERT_NE(pools, nullptr);
    advance(1.0 / 60);
    // The streamed part is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* effects = pools->getComponent<EffectsComponent>();
    engine::Entity* holder = effects->Holder(GetParam());
    ASSERT_GT(holder->childCount(), 1u);
    ASSERT_EQ(activeChildren(holder), 0);

    engine::Entity* t = target({2, 2});
    EffectsManager::ShowEffect(GetParam(), t);
    engine::Entity* shown = holder->child(0);
    auto* animation = shown->getComponent<EffectAnimationComponent>();
    auto* sprite = shown->getComponent<engine::SpriteRenderer>();
    ASSERT_NE(animation, nullptr);
    const float length = animation->Length();
    ASSERT_GT(length, 0.0f);
    EXPECT_EQ(sprite->sprite, "fx/" + std::string(EnumEffectsName(GetParam())) + "_0");

    // Paused, the effect holds its frame.
    engine::Time::setTimeScale(0.0f);
    // A whole second of frames passes at time scale zero. The object must still be active
    // afterwards, so the animation has to run on scaled time.
    advance(1.0);
    EXPECT_TRUE(shown->activeSelf());
    engine::Time::setTimeScale(1.0f);

    // The two steps add up to 1.1 times the length: after 0.6 the effect is still running and past
    // its first frame, after 1.1 it has ended. With a length of 0.5 s that is 0.3 s and then 0.55
    // s.
    advance(length * 0.6);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_GT(animation->CurrentFrame(), 0);
    advance(length * 0.5);
    EXPECT_FALSE(shown->activeSelf());
    // Returning to the pool means being deactivated in place, so the holder is still the parent.
    EXPECT_EQ(shown->parent(), holder);

    // Shown again, it starts over from its first frame.
    EffectsManager::ShowEffect(GetParam(), t);
    // Child 0 is inactive again and first in its holder, so the same object is reused. Its frame
    // and sprite must be reset, or it would resume where the last showing ended.
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(animation->CurrentFrame(), 0);
    EXPECT_EQ(sprite->sprite, "fx/" + std::string(EnumEffectsName(GetParam())) + "_0");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackagedEffectsTest,
                         ::testing::Values(EnumEffects::Explosion, EnumEffects::BulletFade, EnumEffects::BloodSplat,
                                           EnumEffects::PickUpItem),
                         [](const auto& info) { return std::string(EnumEffectsName(info.param)); });

}  // namespace
