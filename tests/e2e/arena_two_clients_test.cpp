// Two headless games meet in the arena on a relay on loopback, stepping in real time so they
// share a clock: A creates the room and spawns, B joins later and receives A's character and its
// buffered calls, each sees the other's weapon, grenade and look and the copies follow their
// owners; a third finds the room full and ends on the settings tab; killing the relay sends both
// to the menu with the disconnect message. About ten seconds of real time in all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/platform/paths.h"
#include "game/persistence/armory_models.h"
#include "game/persistence/player_data_manager.h"
#include "services/relay/relay_server.h"
#include "tests/e2e/child_process.h"
#include "tests/support/new_save.h"
#include "tests/support/temp_folder.h"

namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

class ArenaTwoClientsTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, so parallel runs do not collide; start() passes the
    // chosen one on through relay.Port().
    void SetUp() override { ASSERT_TRUE(relay.Start("127.0.0.1", 0)); }
    // makeSave() redirects the data path for the whole test process, so it is put back for the
    // tests that follow.
    void TearDown() override { engine::Paths::reset(); }

    // A save of its own with this weapon and grenade equipped.
    void makeSave(const std::string& name, EnumWeapon weapon, EnumGrenade grenade) {
        const auto data = folder.path() / name / "data";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(folder.path() / name / "config");
        // The path has to be redirected before any player data is touched, because the
        // PlayerDataManager calls below name no folder.
        engine::Paths::setPersistentDataPath(data.string());
        StartWithNewPlayerData();
        ArmoryWeaponListModel weapons;
        // Every kind gets an entry, and only the last flag differs: it is true for the chosen
        // weapon alone, so exactly one is equipped.
        for (EnumWeapon kind : EnumWeaponValues) weapons.ArmoryWeaponModels.push_back({kind, 1, true, kind == weapon});
        PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon, weapons.ToJson());
        ArmoryGrenadeListModel grenades;
        for (EnumGrenade kind : EnumGrenadeValues) grenades.ArmoryGrenadeModels.push_back({kind, 1, true, kind == grenade});
        PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryGrenade, grenades.ToJson());
    }

    std::unique_ptr<ChildProcess> start(const std::string& name) {
        const auto home = folder.path() / name;
        // A game may be started without makeSave(), as the third one is, so its folders are
        // created here; existing ones are left as they are.
        std::filesystem::create_directories(home / "data");
        std::filesystem::create_directories(home / "config");
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{QUILLFIRE_GAME_EXE, "--headless", "--realtime", "--assets-dir", QUILLFIRE_TEST_ASSETS_DIR,
                                     "--data-dir", (home / "data").string(), "--config-dir", (home / "config").string(),
                                     "--relay", "127.0.0.1:" + std::to_string(relay.Port()), "--scene", "MultiplayerScene",
                                     "--autoplay", "--summary", "--frames", "1800"},
            home / "out.txt", home / "log.txt");
    }

    bool roomReaches(std::size_t players, std::size_t views) {
        return relay.WaitFor(
            [&](const std::vector<services::RelayRoomSummary>& rooms, const services::RelayStats&) {
                // The counts must match exactly, and a second room fails the condition too. Views
                // are counted apart from players because joining and spawning are separate steps.
                return rooms.size() == 1 && rooms[0].userIds.size() == players && rooms[0].views == views;
            },
            15s);
    }

    static Json summary(const ChildProcess& game) {
        // The summary is the last line the game prints. With exceptions turned off, unreadable
        // text parses to a discarded value, so a game that broke off early shows up as a failed
        // check quoting that line.
        const Json s = Json::parse(game.LastLine(), nullptr, false);
        EXPECT_TRUE(s.is_object() && s.contains("arena")) << game.LastLine();
        return s.is_object() ? s : Json::object();
    }
    static Json character(const Json& s, bool mine) {
        for (const Json& c : s["arena"]["characters"]) {
            // A game's own character is flagged as mine, so passing false picks its copy of the
            // other player.
            if (c["mine"] == mine) return c;
        }
        ADD_FAILURE() << "no " << (mine ? "own" : "other") << " character in " << s.dump().substr(0, 300);
        return Json::object();
    }

    // How far the copy was from where its owner was at the same moment of the service's clock:
    // the median over the copy's trace, the owner's trace read between its samples.
    static double medianError(const Json& copy, const Json& owner) {
        const Json& own = owner["trace"];
        std::vector<double> errors;
        for (const Json& sample : copy["trace"]) {
            const double t = sample[0];
            // Samples hold time, x and y. The binary search needs the owner's trace in time order
            // and finds its first sample at or after t.
            auto after = std::lower_bound(own.begin(), own.end(), t, [](const Json& s, double v) { return s[0].get<double>() < v; });
            // Without an owner sample on both sides there is nothing to interpolate between, so
            // the copy's sample is left out and no position is extrapolated.
            if (after == own.begin() || after == own.end()) continue;
            const Json& b = *after;
            const Json& a = *(after - 1);
            const double span = b[0].get<double>() - a[0].get<double>();
            // The fraction of the way from a to b. With owner samples at 2.0 and 2.2 seconds and x
            // of 10 and 12, a copy sampled at 2.05 gives 0.25 and an owner x of 10.5; a copy at
            // 10.3 on the same height is then 0.2 off.
            const double f = span > 0 ? (t - a[0].get<double>()) / span : 0.0;
            const double x = a[1].get<double>() + (b[1].get<double>() - a[1].get<double>()) * f;
            const double y = a[2].get<double>() + (b[2].get<double>() - a[2].get<double>()) * f;
            errors.push_back(std::hypot(sample[1].get<double>() - x, sample[2].get<double>() - y));
        }
        // Too few overlapping samples would make the median meaningless, and none at all would
        // leave nothing to index. The huge return value makes the caller's limit fail as well.
        if (errors.size() < 60) {
            ADD_FAILURE() << "only " << errors.size() << " samples to compare";
            return 1e9;
        }
        // Only the middle element has to be in its sorted place, so a full sort is not needed. For
        // an even count this is the upper of the two middle values: index 30 of 60.
        std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
        return errors[errors.size() / 2];
    }

    TempFolder folder{"quillfire_arena_e2e"};
    services::RelayServer relay;
};

TEST_F(ArenaTwoClientsTest, TwoGamesMeetAThirdFindsTheRoomFullAndALostRelaySendsBothToTheMenu) {
    // The two saves differ in both weapon and grenade, so a game that dressed the other's copy in
    // its own equipment would be caught.
    makeSave("a", EnumWeapon::ShotGun, EnumGrenade::LandMine);
    makeSave("b", EnumWeapon::MachineGun, EnumGrenade::Molotov);

    auto a = start("a");
    ASSERT_TRUE(a->Started());
    ASSERT_TRUE(roomReaches(1, 1)) << "A creates the room and spawns";
    auto b = start("b");
    ASSERT_TRUE(roomReaches(2, 2)) << "B joins later and spawns";

    // While the two play, a third tries its luck.
    auto c = start("c");
    // The baseline is taken after the third game has started, so the hundred further states show
    // that play goes on during its attempt.
    const std::uint64_t statesBefore = relay.Stats().statesForwarded;
    ASSERT_TRUE(relay.WaitFor(
        [&](const auto&, const services::RelayStats& stats) { return stats.statesForwarded >= statesBefore + 100; }, 15s));
    // The third game must end by itself with status 0 while the relay is still running; being
    // turned away is not a crash.
    EXPECT_EQ(c->Wait(), 0);
    ASSERT_TRUE(roomReaches(2, 2)) << "the match went on";

    // The third game has already ended, so only the two players meet the lost relay.
    relay.Kill();
    EXPECT_EQ(a->Wait(), 0);
    EXPECT_EQ(b->Wait(), 0);

    // Read only after all three have exited, when the last line of each output is final.
    const Json sa = summary(*a), sb = summary(*b), sc = summary(*c);
    for (const Json* s : {&sa, &sb}) {
        EXPECT_EQ((*s)["arena"]["room"], "default");
        EXPECT_EQ((*s)["arena"]["popups"], Json::array({"ServerTimeout"})) << "the disconnect message";
        EXPECT_EQ((*s)["scene"], "MenuScene");
    }
    const Json aOwn = character(sa, true), aSeesB = character(sa, false);
    const Json bOwn = character(sb, true), bSeesA = character(sb, false);
    // The owner ids are compared across the two games, proving that each copy stands for the other
    // player's character.
    EXPECT_EQ(bSeesA["owner"], aOwn["owner"]);
    EXPECT_EQ(aSeesB["owner"], bOwn["owner"]);
    EXPECT_EQ(bSeesA["weapon"], "ShotGun") << "the buffered calls reached the late joiner";
    EXPECT_EQ(bSeesA["grenade"], "LandMine");
    EXPECT_TRUE(bSeesA["dressed"]);
    EXPECT_EQ(aSeesB["weapon"], "MachineGun");
    EXPECT_EQ(aSeesB["grenade"], "Molotov");
    EXPECT_TRUE(aSeesB["dressed"]);
    // Compared with what the owner itself reports at the end, in addition to the equipment written
    // into the save.
    EXPECT_EQ(bSeesA["weapon"], aOwn["weapon"]) << "the latest weapon";
    EXPECT_EQ(aSeesB["weapon"], bOwn["weapon"]);

    const double errorOfA = medianError(bSeesA, aOwn), errorOfB = medianError(aSeesB, bOwn);
    std::cout << "median position error: A's copy on B " << errorOfA << ", B's copy on A " << errorOfB << " units\n";
    RecordProperty("MedianErrorOfA", std::to_string(errorOfA));
    RecordProperty("MedianErrorOfB", std::to_string(errorOfB));
    // Half a unit is the most the median may stray. A median lets a few large jumps pass, such as
    // those right after a spawn.
    EXPECT_LT(errorOfA, 0.5);
    EXPECT_LT(errorOfB, 0.5);

    EXPECT_EQ(sc["arena"]["popups"], Json::array({"A room named default already exists"}));
    EXPECT_TRUE(sc["arena"]["settingsShown"]);
    // The refused game never entered the room, so it reports no room name and no characters.
    EXPECT_EQ(sc["arena"]["room"], "");
    EXPECT_TRUE(sc["arena"]["characters"].empty());
    EXPECT_EQ(relay.Stats().malformedMessages, 0u);
}

}  // namespace
