// The level mechanisms: springs, the warp light, parallax layers, the camera backdrop and the
// self-disabling entity.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera2d.h"
#include "engine/render/point_light_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/app/boot/game_components.h"
#include "game/app/game_resource_component.h"
#include "game/app/game_resource_manager.h"
#include "game/app/sound_component.h"
#include "game/app/sound_manager.h"
#include "game/persistence/prefs_manager.h"
#include "game/player/background_gradient_component.h"
#include "game/player/disable_object_component.h"
#include "game/player/parallax_component.h"
#include "game/player/spring_component.h"
#include "game/player/warper_component.h"
#include "game/stage/stage_loader.h"
#include "support/temp_game_dir.h"
#include "support/world_setup.h"

namespace {

// The game's sound player as SoundManager sees it: it records the positional sounds it is
// asked to play, by clip and place.
class RecordingSoundPlayer : public engine::Component, public ISoundComponent {
public:
    struct Sound {
        std::string clip;
        engine::Ref<engine::Entity> at;
    };
    std::vector<Sound> positional;
    // Plain effects are dropped, so a spring that used this path instead of the positional one
    // would leave the list empty and fail its test.
    void PlaySfx(const AudioClipRef&) override {}
    void PlayBgm(const AudioClipRef&, bool) override {}
    void Play3DSfx(const AudioClipRef& clip, engine::Entity* target) override { positional.push_back({clip.name, target}); }
    void SetBgmMute(bool) override {}
    void SetSfxMute(bool) override {}
    void StopBgm() override {}
};

// Each test gets its own game folder, reset time and layers, registered components and a new
// runtime, so stored preferences and static state do not leak between tests.
class LevelMechanismsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gameDir.emplace("quillfire_mechanisms", TempGameDir::Layout::OneFolder);
        UsePackagedAssets();
        ResetTimeAndLayers(PhysicsLayers::EngineDefaults);
        RegisterComponents(RegisterGameComponents, RegisterStageMapComponents);
        runtime = std::make_unique<engine::Runtime>();
        runtime->createEntity("Game Resources")->addComponent<GameResourceComponent>();
        soundPlayer = runtime->createEntity("Sound Player")->addComponent<RecordingSoundPlayer>();
        // SoundManager holds its player statically, outside the runtime, so it has to be pointed
        // at this test's recorder and released again in TearDown.
        SoundManager::SetSoundComponent(engine::Ref<ISoundComponent>(soundPlayer));
        runtime->physics().setGravity({0, -9.81f});
    }
    // The order matters: the static sound reference goes first, while its component still exists,
    // then the runtime, and the folder last so that it outlives whatever ran in it.
    void TearDown() override {
        SoundManager::SetSoundComponent({});
        runtime.reset();
        gameDir.reset();
    }

    engine::Entity* camera(engine::Vec2 at) {
        engine::Entity* cam = runtime->createEntity("Main Camera");
        cam->addComponent<engine::Camera2D>();
        cam->setPosition(at);
        return cam;
    }

    // A layer drawing the 20-unit-wide tree strip.
    engine::Entity* parallaxLayer(float effect, engine::Vec2 at, engine::Vec2 scale = {1, 1}) {
        engine::Entity* layer = runtime->createEntity("Layer");
        auto* sprite = layer->addComponent<engine::SpriteRenderer>();
        sprite->atlas = "background_w1";
        sprite->sprite = "bg/w1/trees";
        layer->setLocalScale(scale);
        layer->setPosition(at);
        // The layer is already scaled and placed when the component is added, and the effect is
        // set before a frame runs, so the first update sees the finished setup.
        layer->addComponent<ParallaxComponent>()->parallaxEffect = effect;
        return layer;
    }

    std::optional<TempGameDir> gameDir;
    std::unique_ptr<engine::Runtime> runtime;
    RecordingSoundPlayer* soundPlayer = nullptr;
};

// ---- parallax

struct ParallaxStep {
    float cameraX;
    // Equals the origin before this frame's step plus cameraX times the effect, so a step in the
    // origin shows in the drawing one row later. With effect 0.5 and origin 0, camera 41 draws at
    // 20.5 and moves the origin to 20; the next frame at 41 draws at 20 + 20.5 = 40.5.
    float layerX;    // where the layer is drawn this frame
    float startPos;  // the origin after this frame
};
struct ParallaxCase {
    const char* label;
    float effect;
    float layerStartX;
    // The rows run in order on one layer, so each starts from the origin the row before it left.
    std::vector<ParallaxStep> steps;
};

// GoogleTest finds this by argument lookup and prints the label in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const ParallaxCase& c, std::ostream* os) { *os << c.label; }

class ParallaxTableTest : public LevelMechanismsTest, public ::testing::WithParamInterface<ParallaxCase> {};

TEST_P(ParallaxTableTest, FollowsTheCameraAndStepsItsOrigin) {
    const ParallaxCase& c = GetParam();
    engine::Entity* cam = camera({0, 0});
    engine::Entity* layer = parallaxLayer(c.effect, {c.layerStartX, 3.0f});
    auto* parallax = layer->getComponent<ParallaxComponent>();
    for (const ParallaxStep& step : c.steps) {
        SCOPED_TRACE("camera x " + std::to_string(step.cameraX));
        // The camera moves before the frame runs, so the layer is checked against the camera
        // position of the same frame.
        cam->setPosition({step.cameraX, 0});
        runtime->runFrames(1);
        EXPECT_FLOAT_EQ(parallax->length(), 20.0f);
        EXPECT_NEAR(layer->position().x, step.layerX, 1e-4);
        EXPECT_FLOAT_EQ(layer->position().y, 3.0f) << "the layer keeps its own height";
        EXPECT_NEAR(parallax->startPos(), step.startPos, 1e-4);
    }
}

// The origin steps by one width of 20 when cameraX * (1 - effect) passes the origin by more than
// that width. For HalfSpeedFromAnOrigin, camera 50 gives 25, which is beyond 4 + 20, so the origin
// becomes 24; camera 20 gives 10 and leaves it at 4. With effect 1 the product stays 0, so no
// camera position can trigger a step.
INSTANTIATE_TEST_SUITE_P(
    Layers, ParallaxTableTest,
    ::testing::Values(
        // Fixed in the world until the camera passes the origin plus one width; then one width on.
        ParallaxCase{"FixedLayer", 0.0f, 0.0f, {{0, 0, 0}, {19.5f, 0, 0}, {20.5f, 0, 20}, {21, 20, 20}, {40.5f, 20, 40}}},
        ParallaxCase{"FixedLayerBackwards", 0.0f, 0.0f, {{-20.5f, 0, -20}, {-20.5f, -20, -20}}},
        // Half speed: the camera's distance counts half towards the step.
        ParallaxCase{"HalfSpeed", 0.5f, 0.0f, {{10, 5, 0}, {39, 19.5f, 0}, {41, 20.5f, 20}, {41, 40.5f, 20}}},
        ParallaxCase{"HalfSpeedFromAnOrigin", 0.5f, 4.0f, {{0, 4, 4}, {20, 14, 4}, {50, 29, 24}}},
        // Moving with the camera: it never steps.
        ParallaxCase{"WithTheCamera", 1.0f, 0.0f, {{100, 100, 0}, {-300, -300, 0}}}),
    [](const ::testing::TestParamInfo<ParallaxCase>& info) { return std::string(info.param.label); });

TEST_F(LevelMechanismsTest, ParallaxLengthIsTheSpritesWidthInTheWorld) {
    camera({0, 0});
    auto* wide = parallaxLayer(0.0f, {0, 0}, {2, 1})->getComponent<ParallaxComponent>();
    engine::Entity* bare = runtime->createEntity("Bare");
    auto* none = bare->addComponent<ParallaxComponent>();
    // The width is not measured when the component is added but by the end of the first frame, so
    // the default still stands here. Afterwards the 20-unit strip at horizontal scale 2 gives 40.
    EXPECT_FLOAT_EQ(wide->length(), ParallaxComponent::kDefaultLength);
    runtime->runFrames(1);
    EXPECT_FLOAT_EQ(wide->length(), 40.0f);
    EXPECT_FLOAT_EQ(none->length(), ParallaxComponent::kDefaultLength) << "no sprite keeps the default";
}

TEST_F(LevelMechanismsTest, LowGraphicsHidesEveryParallaxLayerButNotTheBackdrop) {
    struct Case {
        const char* label;
        int stored;  // -1: never chosen
        bool shown;
    };
    // The default and high cases must agree: a preference that was never stored counts as high
    // graphics.
    for (const Case& c : {Case{"default", -1, true}, Case{"high", 1, true}, Case{"low", 0, false}}) {
        SCOPED_TRACE(c.label);
        PrefsManager::ClearPrefsData();
        if (c.stored >= 0) PrefsManager::SaveBool("IsGraphicsHigh", c.stored == 1);
        // The old runtime is released before the new one is built, and the preference is stored
        // before either layer exists, so the new layers start up with the value under test.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        camera({3, 4});
        engine::Entity* near = parallaxLayer(0.5f, {0, 0});
        engine::Entity* far = parallaxLayer(0.9f, {0, 0});
        engine::Entity* backdrop = runtime->createEntity("Backdrop");
        backdrop->addComponent<BackgroundGradientComponent>();
        runtime->runFrames(1);
        EXPECT_EQ(near->activeSelf(), c.shown);
        EXPECT_EQ(far->activeSelf(), c.shown);
        EXPECT_TRUE(backdrop->activeSelf());
        // Checks more than visibility: the backdrop must still do its work and sit on the camera
        // in low graphics too.
        EXPECT_EQ(backdrop->position(), (engine::Vec2{3, 4}));
    }
}

TEST_F(LevelMechanismsTest, BackdropFollowsTheNamedCameraOrTheMainOne) {
    engine::Entity* main = camera({1, 1});
    engine::Entity* other = runtime->createEntity("Other Camera");
    other->setPosition({50, -2});
    engine::Entity* toMain = runtime->createEntity("A");
    toMain->addComponent<BackgroundGradientComponent>();
    engine::Entity* toOther = runtime->createEntity("B");
    toOther->addComponent<BackgroundGradientComponent>()->camPath = "Other Camera";
    // This frame passes before the cameras move, so the checks below prove that the backdrops keep
    // following and were not merely placed once.
    runtime->runFrames(1);
    main->setPosition({7, 8});
    other->setPosition({60, -3});
    runtime->runFrames(1);
    EXPECT_EQ(toMain->position(), (engine::Vec2{7, 8}));
    EXPECT_EQ(toOther->position(), (engine::Vec2{60, -3}));
    // Removes the camera at once rather than at the frame's end, so the next update already runs
    // without it.
    runtime->destroyImmediate(other);
    runtime->runFrames(1);
    EXPECT_EQ(toOther->position(), (engine::Vec2{60, -3})) << "a camera that went away leaves it where it was";
}

// ---- warp light

TEST_F(LevelMechanismsTest, WarpLightOpensToRadiusTwentyAtLightTimeAndStays) {
    engine::Entity* warp = runtime->createEntity("Warp");
    auto* light = warp->addComponent<engine::PointLight2D>();
    // The radii start at unequal, clearly open values, so the check after one frame proves that
    // the component closes the light itself.
    light->innerRadius = 3;
    light->outerRadius = 9;
    warp->addComponent<WarperComponent>()->lightTime = 1.0f;
    runtime->runFrames(1);
    EXPECT_LT(light->outerRadius, 1.0f) << "it starts closed";
    // With the first frame this makes 30 frames at 60 per second, or 0.5 s, so the radius should
    // be 20 * 0.5 = 10. One frame adds about 0.33, which the tolerance of 0.4 covers.
    runtime->runFrames(29);  // half a second in
    EXPECT_NEAR(light->outerRadius, 10.0f, 0.4f);
    EXPECT_NEAR(light->innerRadius, light->outerRadius, 1e-4) << "both radii open together, linearly";
    // Brings the total to 61 frames, just past the one second of lightTime, so the radius must
    // have reached its end value and stopped there.
    runtime->runFrames(31);
    EXPECT_FLOAT_EQ(light->outerRadius, 20.0f);
    EXPECT_FLOAT_EQ(light->innerRadius, 20.0f);
    warp->setActive(false);
    warp->setActive(true);
    runtime->runFrames(60);
    EXPECT_FLOAT_EQ(light->outerRadius, 20.0f) << "opens only the first time it becomes active";
}

TEST_F(LevelMechanismsTest, WarpLightFindsItsLightInAChildAndOpensAtOnceWithoutTime) {
    engine::Entity* warp = runtime->createEntity("Warp");
    // The light sits on a child entity, while the component is on the parent and has to search
    // below itself.
    auto* light = runtime->createEntity("Glow", warp)->addComponent<engine::PointLight2D>();
    // Zero time leaves nothing to spread the opening over, so both radii must be full after a
    // single frame.
    warp->addComponent<WarperComponent>()->lightTime = 0.0f;
    runtime->runFrames(1);
    EXPECT_FLOAT_EQ(light->outerRadius, 20.0f);
    EXPECT_FLOAT_EQ(light->innerRadius, 20.0f);
}

TEST_F(LevelMechanismsTest, WarpLightTemplateOpensFromTheStageData) {
    engine::Entity* warp = runtime->instantiate("WarpLight");
    auto* light = warp->getComponent<engine::PointLight2D>();
    const float lightTime = warp->getComponent<WarperComponent>()->lightTime;
    ASSERT_GT(lightTime, 0.0f);
    // Turns the template's own time into frames, so the test still holds when the stage data
    // changes. The cast rounds down and the two extra frames make up for it: 0.99 s gives 59.4,
    // cut to 59, then 61.
    runtime->runFrames(static_cast<int>(lightTime * 60.0f) + 2);
    EXPECT_FLOAT_EQ(light->outerRadius, 20.0f);
}

// ---- spring

// A body that falls onto the spring from above; its feet child carries `feetTag`.
engine::Entity* faller(engine::Runtime& rt, engine::Vec2 at, const std::string& bodyTag, const std::string& feetTag) {
    engine::Entity* body = rt.createEntity("Faller");
    body->setTag(bodyTag);
    body->setPosition(at);
    // Keeps the body upright, so the feet child stays underneath it during the fall.
    body->addComponent<engine::RigidBody2D>()->fixedRotation = true;
    auto* shape = body->addComponent<engine::BoxCollider2D>();
    shape->size = {0.6f, 1.0f};
    // The size is set after the collider was added, so the shape is rebuilt to take it up.
    shape->rebuild();
    engine::Entity* feet = rt.createEntity("Feet", body);
    feet->setTag(feetTag);
    // Half the box height of 1.0 puts the sensor's centre on the bottom edge. With radius 0.2 it
    // reaches 0.2 below the body and so touches the spring first.
    feet->setLocalPosition({0, -0.5f});
    auto* sensor = feet->addComponent<engine::CircleCollider2D>();
    sensor->radius = 0.2f;
    // A sensor reports contacts without holding the body up, so the landing itself is left to the
    // box.
    sensor->setTrigger(true);
    return body;
}

struct SpringCase {
    const char* label;
    // Covers both kinds of contact: a trigger lets the body pass through and reports an overlap,
    // while a solid collider reports a collision.
    bool springIsTrigger;
    std::string bodyTag;
    std::string feetTag;
    bool fires;
};

void PrintTo(const SpringCase& c, std::ostream* os) { *os << c.label; }

class SpringTest : public LevelMechanismsTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(SpringTest, FiresThroughThePlayersFeetOnly) {
    const SpringCase& c = GetParam();
    engine::Entity* spring = runtime->instantiate("Spring");
    spring->setPosition({4, 0});
    spring->getComponent<engine::BoxCollider2D>()->setTrigger(c.springIsTrigger);
    engine::Entity* floor = runtime->createEntity("Floor");
    // The floor is one unit high and centred at -0.5, which puts its top at y 0, level with the
    // spring's origin.
    floor->setPosition({4, -0.5f});
    auto* ground = floor->addComponent<engine::BoxCollider2D>();
    ground->size = {10, 1};
    ground->rebuild();
    auto* anim = spring->getComponent<engine::Animator>();
    runtime->runFrames(1);
    // Confirms the starting state, so reaching Up later can only come from something that happened
    // after the body was dropped.
    ASSERT_TRUE(anim->isInState("Idle"));

    faller(*runtime, {4, 2.5f}, c.bodyTag, c.feetTag);
    bool sprung = false;
    // Allows 1.5 s, ample for the fall: the sensor starts with its lowest point at 2.5 - 0.5 - 0.2
    // = 1.8, and 1.8 units take about 0.6 s. The loop stops on the first frame in Up, before the
    // animator can move on to another state.
    for (int i = 0; i < 90 && !sprung; ++i) {
        runtime->runFrames(1);
        sprung = anim->isInState("Up");
    }
    EXPECT_EQ(sprung, c.fires);
    const std::vector<RecordingSoundPlayer::Sound>& heard = soundPlayer->positional;
    if (c.fires) {
        // Through SoundManager, the registry's clip for SfxSpring, played at the spring.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].clip, GameResourceManager::GetAudioClip(EnumSound::SfxSpring).name);
        EXPECT_NE(heard[0].clip.find("SfxSpring"), std::string::npos) << heard[0].clip;
        // The sound must be placed at the spring itself, not at the body that landed on it.
        EXPECT_EQ(heard[0].at.get(), spring);
    } else {
        EXPECT_TRUE(heard.empty());
    }
}

// The third row has the player's body tag but untagged feet, which shows that the body tag alone
// does not fire the spring. The last row uses a solid spring, so the enemy really does land on it.
INSTANTIATE_TEST_SUITE_P(
    Touches, SpringTest,
    ::testing::Values(SpringCase{"FeetEnterTheTrigger", true, "Player", "PlayerFeet", true},
                      SpringCase{"FeetCollide", false, "Player", "PlayerFeet", true},
                      SpringCase{"BodyWithoutFeet", true, "Player", "Untagged", false},
                      SpringCase{"EnemyLandsOnIt", false, "Enemy", "Untagged", false}),
    [](const ::testing::TestParamInfo<SpringCase>& info) { return std::string(info.param.label); });

TEST_F(LevelMechanismsTest, SpringCarriesTheTagTheFeetLookFor) {
    engine::Entity* spring = runtime->instantiate("Spring");
    // The soldier's feet recognise a spring by this tag, so a template without it would still
    // animate but no longer launch anyone.
    EXPECT_TRUE(spring->compareTag("Spring"));
    EXPECT_NE(spring->getComponent<engine::Collider2D>(), nullptr);
    EXPECT_NE(spring->getComponent<SpringComponent>(), nullptr);
}

// ---- disable object

TEST_F(LevelMechanismsTest, DisableObjectSwitchesOffItsOwnEntityFromAnAnimationEvent) {
    // At 10 frames per second, frame 2 begins 0.2 s in, which is 12 runtime frames. The checks
    // below fall on either side of that: after 5 frames the entity must be on, after 25 it must be
    // off.
    auto controller = engine::AnimatorController::fromJson(
        {{"parameters", nlohmann::json::array()},
         {"defaultState", "Burst"},
         {"states",
          {{{"name", "Burst"},
            {"clip", {{"frames", {"fx/a", "fx/b", "fx/c"}}, {"fps", 10}, {"loop", false}}},
            {"events", {{{"frame", 2}, {"method", "DisableObject"}}}}}}}},
        "Burst");
    // The animator refers to its controller by name, so the controller is registered before an
    // entity asks for it.
    engine::AnimatorController::registerController(controller);
    engine::Entity* parent = runtime->createEntity("Pool");
    engine::Entity* effect = runtime->createEntity("Effect", parent);
    effect->addComponent<engine::Animator>()->controller = "Burst";
    auto* disable = effect->addComponent<DisableObjectComponent>();
    // An event with another name is refused with false and must leave the entity active, which the
    // check after five frames also covers.
    EXPECT_FALSE(disable->onAnimationEvent("Footstep"));
    runtime->runFrames(5);
    EXPECT_TRUE(effect->activeSelf()) << "not before the event's frame";
    runtime->runFrames(20);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(parent->activeSelf()) << "only its own entity";
}

}  // namespace
