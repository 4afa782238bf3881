// The soldier coming back from a death as a player finds him: still, at the respawn position,
// and obeying the controls that were held down through the death.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "game/app/constants_manager.h"
#include "game/combat/respawn_point_component.h"
#include "game/combat/respawn_point_manager.h"
#include "game/player/device_controls.h"
#include "player_soldier_fixture.h"

namespace {

constexpr engine::Vec2 kRespawnAt{3.0f, 0.02f};

// A stage with the game's respawn point: the soldier appears at kRespawnAt 0.5 seconds after
// the start and after every death. The game's keyboard and gamepad controls and the stage's
// on-screen controls send the commands.
class SoldierRespawnTest : public SoldierTest {
protected:
    void SetUp() override {
        SoldierTest::SetUp();
        engine::Input::reset();
        GameManager::SetEnumGameState(EnumGameState::Playing);
        runtime->createEntity("Device Controls")->addComponent<DeviceControlsComponent>();
        overlay = runtime->instantiate("UI/ControlsOverlay");
        ASSERT_NE(overlay, nullptr);
        standingSoldier(0.0f);
        auto* point = runtime->createEntity("Respawn Point")->addComponent<RespawnPointComponent>();
        point->respawnPoints = {kRespawnAt};
        point->warpLight.clear();
        frames(40);  // the stage start's appearance
        ASSERT_TRUE(soldierEntity->activeSelf());
    }

    void TearDown() override {
        engine::Input::reset();
        SoldierTest::TearDown();
    }

    // A death and the respawn after it, as the lives lose one.
    void dieAndRespawn() {
        RespawnPointManager::RespawnPlayer(ConstantsManager::LocalPlayerId);
        ASSERT_FALSE(soldierEntity->activeSelf());
        frames(31);
        ASSERT_TRUE(soldierEntity->activeSelf()) << "back 0.5 seconds later";
    }

public:
    // The devices as a player holds them.
    static void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        engine::Input::handleEvent(e);
    }
    static void padButton(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 1;
        e.cbutton.button = static_cast<Uint8>(button);
        engine::Input::handleEvent(e);
    }
    static void stick(float x) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 1;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = static_cast<Sint16>(x * 32767.0f);
        engine::Input::handleEvent(e);
    }
    void touch(const char* control) {
        overlay->find(std::string("Buttons/") + control)->getComponent<engine::UIButton>()->pointerDown({1, {}, true});
    }

protected:
    engine::Entity* overlay = nullptr;
};

enum class Acts { MovesLeft, MovesRight, Fires };

struct HeldCase {
    const char* name;
    std::function<void(SoldierRespawnTest&)> hold;
    Acts acts;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldThroughDeathTest : public SoldierRespawnTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    bool acting(Acts acts) {
        switch (acts) {
            case Acts::MovesLeft: return velocity().x == -soldier->moveSpeed;
            case Acts::MovesRight: return velocity().x == soldier->moveSpeed;
            case Acts::Fires: return weapon()->fireStarts > weapon()->fireStops;
        }
        return false;
    }
};

// A direction or fire control held down before the death, through it and after it makes the
// soldier act again once he is back, without being pressed anew.
TEST_P(HeldThroughDeathTest, ActsAgainAfterTheRespawn) {
    const HeldCase& c = GetParam();
    c.hold(*this);
    frames(3);
    ASSERT_TRUE(acting(c.acts)) << "held before the death";

    dieAndRespawn();
    frames(3);
    EXPECT_TRUE(acting(c.acts)) << "still held after the respawn";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, HeldThroughDeathTest,
    ::testing::Values(
        HeldCase{"KeyRight", [](SoldierRespawnTest&) { SoldierRespawnTest::key(SDL_SCANCODE_D, true); }, Acts::MovesRight},
        HeldCase{"KeyLeft", [](SoldierRespawnTest&) { SoldierRespawnTest::key(SDL_SCANCODE_LEFT, true); }, Acts::MovesLeft},
        HeldCase{"KeyFire", [](SoldierRespawnTest&) { SoldierRespawnTest::key(SDL_SCANCODE_J, true); }, Acts::Fires},
        HeldCase{"PadLeft",
                 [](SoldierRespawnTest&) { SoldierRespawnTest::padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); },
                 Acts::MovesLeft},
        HeldCase{"PadFire", [](SoldierRespawnTest&) { SoldierRespawnTest::padButton(SDL_CONTROLLER_BUTTON_X, true); },
                 Acts::Fires},
        HeldCase{"StickRight", [](SoldierRespawnTest&) { SoldierRespawnTest::stick(0.9f); }, Acts::MovesRight},
        HeldCase{"OnScreenRight", [](SoldierRespawnTest& t) { t.touch("Right"); }, Acts::MovesRight},
        HeldCase{"OnScreenFire", [](SoldierRespawnTest& t) { t.touch("Fire"); }, Acts::Fires}),
    [](const auto& info) { return std::string(info.param.name); });

// A control let go during the death stays let go after it; and a held jump does not launch
// the soldier the moment he is back.
TEST_F(SoldierRespawnTest, ReleasedControlsAndAHeldJumpStayQuiet) {
    key(SDL_SCANCODE_D, true);
    key(SDL_SCANCODE_SPACE, true);
    frames(3);
    RespawnPointManager::RespawnPlayer(ConstantsManager::LocalPlayerId);
    key(SDL_SCANCODE_D, false);
    frames(40);
    ASSERT_TRUE(soldierEntity->activeSelf());
    frames(3);
    EXPECT_FLOAT_EQ(velocity().x, 0.0f);
    EXPECT_LE(velocity().y, 0.0f) << "no jump";
    EXPECT_FALSE(soldier->IsMoveRight());
}

struct DeathCase {
    const char* name;
    engine::Vec2 velocity;  // what the soldier was doing when he died
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class RespawnStandsStillTest : public SoldierRespawnTest, public ::testing::WithParamInterface<DeathCase> {};

// Whatever speed the soldier died with, he is back at rest on the respawn position: not
// thrown up, not falling fast, not sliding.
TEST_P(RespawnStandsStillTest, ComesBackWithoutTheSpeedHeDiedWith) {
    body()->setVelocity(GetParam().velocity);
    dieAndRespawn();
    EXPECT_FLOAT_EQ(velocity().x, 0.0f);
    EXPECT_NEAR(velocity().y, 0.0f, 0.5f) << "at most the pull of one physics step";
    float highest = soldierEntity->position().y;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        highest = std::max(highest, soldierEntity->position().y);
    }
    EXPECT_LT(highest, kRespawnAt.y + 0.05f);
    EXPECT_NEAR(soldierEntity->position().x, kRespawnAt.x, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Deaths, RespawnStandsStillTest,
                         ::testing::Values(DeathCase{"MidJump", {0.0f, 11.0f}}, DeathCase{"SpringLaunch", {0.0f, 17.0f}},
                                           DeathCase{"FallingFast", {0.0f, -15.0f}},
                                           DeathCase{"ThrownSideways", {6.0f, 4.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Placing the soldier stops him too, shown or not.
TEST_F(SoldierRespawnTest, PlacingTheSoldierStopsHim) {
    body()->setVelocity({4.0f, 9.0f});
    PlayerManager::SetPlayerPosition({-2.0f, 0.02f}, ConstantsManager::LocalPlayerId);
    EXPECT_EQ(velocity(), (engine::Vec2{0.0f, 0.0f}));
}

}  // namespace
