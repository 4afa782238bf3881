// An upgrade killed half-way: the save must hold the level and the gold from before it or both
// from after it, never one without the other.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "armory/armory_screen_fixture.h"
#include "game/armory/armory_database_manager.h"
#include "game/armory/screens/armory_upgrade_component.h"
#include "game/persistence/player_data_checks.h"
#include "game/persistence/save_load_data_manager.h"

namespace {

constexpr int StartingGold = 10000000;

// What the child upgrades, in order: every weapon and grenade from level 1 to 5.
struct Step {
    bool isWeapon;
    int kind;
};

std::vector<Step> Steps() {
    std::vector<Step> steps;
    for (int kind = 0; kind < 4; ++kind) {
        for (int i = 0; i < 4; ++i) steps.push_back({true, kind});
    }
    for (int kind = 0; kind < 3; ++kind) {
        for (int i = 0; i < 4; ++i) steps.push_back({false, kind});
    }
    return steps;
}

// The sample rows: an upgrade from level L of item id N costs 1000 * N + L + 1.
int Spent(int id, int level) {
    int spent = 0;
    for (int from = 1; from < level; ++from) spent += 1000 * id + from + 1;
    return spent;
}

class UpgradeKillTest : public ArmoryScreenTest {
protected:
    // Every weapon and grenade unlocked, as if the first `done` steps had been bought.
    void PrepareSave(int done) {
        StartWithNewPlayerData();
        std::vector<ArmoryWeaponModel> weapons;
        for (EnumWeapon kind : EnumWeaponValues) weapons.push_back({kind, 1, true, kind == EnumWeapon::DefaultWeapon});
        std::vector<ArmoryGrenadeModel> grenades;
        for (EnumGrenade kind : EnumGrenadeValues) grenades.push_back({kind, 1, true, kind == EnumGrenade::DefaultGrenade});
        const std::vector<Step> steps = Steps();
        for (int i = 0; i < done; ++i) {
            const Step& step = steps[static_cast<std::size_t>(i)];
            if (step.isWeapon) {
                weapons[static_cast<std::size_t>(step.kind)].Level += 1;
            } else {
                grenades[static_cast<std::size_t>(step.kind)].Level += 1;
            }
        }
        int spent = 0;
        for (const auto& entry : weapons) spent += Spent(static_cast<int>(entry.EnumWeapon) + 1, entry.Level);
        for (const auto& entry : grenades) spent += Spent(static_cast<int>(entry.EnumGrenade) + 5, entry.Level);
        StoreWeapons(weapons);
        StoreGrenades(grenades);
        SetGold(StartingGold - spent);
    }

    // The child: tells the parent each upgrade it starts, then makes it as the panel does.
    [[noreturn]] void UpgradeUntilKilled(int from, int toParent) {
        engine::Entity* shop = Open("UI/ArmoryShop");
        auto* panel = shop->find("Upgrade")->getComponent<ArmoryUpgradeComponent>();
        const std::vector<Step> steps = Steps();
        for (std::int32_t index = from; index < static_cast<std::int32_t>(steps.size()); ++index) {
            if (::write(toParent, &index, sizeof index) != sizeof index) ::_exit(3);
            const Step& step = steps[static_cast<std::size_t>(index)];
            if (step.isWeapon) {
                const auto kind = static_cast<EnumWeapon>(step.kind);
                panel->SetArmoryUpgradeComponent(kind, 1, ArmoryDatabaseManager::GetArmoryCost(kind));
            } else {
                const auto kind = static_cast<EnumGrenade>(step.kind);
                panel->SetArmoryUpgradeComponent(kind, 1, ArmoryDatabaseManager::GetArmoryCost(kind));
            }
            if (!panel->UpdateArmory()) ::_exit(4);
        }
        ::_exit(0);
    }

    // Waits until the child has started its first upgrade and then `changes` more changes have
    // been made to the save's files (the temporary file written, the backup linked, the save
    // replaced, ...), and kills it. Nothing when it ended first.
    static void KillAfter(pid_t child, int fromChild, int changes, const std::string& folder, const std::string& save) {
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO), 0);
        std::int32_t started = -1;
        if (::read(fromChild, &started, sizeof started) != sizeof started) {
            ::close(watch);
            return;
        }
        alignas(inotify_event) char events[4096];
        while (::read(watch, events, sizeof events) > 0) {
        }  // the changes made before the upgrade began (opening the shop) do not count
        int seen = 0;
        while (seen < changes) {
            pollfd waits[2] = {{watch, POLLIN, 0}, {fromChild, POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0) break;
            if (waits[0].revents & POLLIN) {
                const ssize_t got = ::read(watch, events, sizeof events);
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    if (event->len > 0 && std::string(event->name).rfind(save, 0) == 0) ++seen;
                        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            } else if (waits[1].revents & (POLLHUP | POLLERR)) {
                break;  // the child ended
            } else if (waits[1].revents & POLLIN) {
                ::read(fromChild, &started, sizeof started);
            }
        }
        ::kill(child, SIGKILL);
        ::close(watch);
    }
};

// Children upgrade from assorted levels and are killed at assorted points of the writes an
// upgrade makes: before its own, inside it, after it.
TEST_F(UpgradeKillTest, AKillDuringAnUpgradeLeavesTheOldLevelAndGoldOrTheNewOnesNeverAMix) {
    const std::filesystem::path save = SaveLoadDataManager::SavePath();
    const int upgrades = static_cast<int>(Steps().size());
    int keptOld = 0;
    int keptNew = 0;
    for (int run = 0; run * 2 < upgrades; ++run) {
        const int from = run * 2;
        SCOPED_TRACE("upgrade " + std::to_string(from) + " killed after " + std::to_string(run) + " file changes");
        PrepareSave(from);
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(channel[0]);
            UpgradeUntilKilled(from, channel[1]);
        }
        ::close(channel[1]);
        KillAfter(child, channel[0], run, save.parent_path().string(), save.filename().string());
        ::close(channel[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Killed; a child with fewer file changes left than the kill waits for finishes its
        // upgrades first and ends well.
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "killed, or ended well";

        std::shared_ptr<PlayerDataModel> saved;
        ASSERT_NO_THROW(saved = SaveLoadDataManager::ReadObject(EnumSaveLoadData::GameData, CheckPlayerDataRecord,
                                                                save.string()))
            << "the save still decodes";
        ASSERT_TRUE(saved);
        int gold = -1;
        ArmoryWeaponListModel weapons;
        ArmoryGrenadeListModel grenades;
        for (const auto& entry : saved->PlayerDataDetails) {
            if (entry.EnumPlayerDetails == EnumPlayerDetails::Gold) gold = PlayerDataManager::ParseInt(entry.Value);
            if (entry.EnumPlayerDetails == EnumPlayerDetails::ArmoryWeapon) weapons = ArmoryWeaponListModel::FromJson(entry.Value);
            if (entry.EnumPlayerDetails == EnumPlayerDetails::ArmoryGrenade) grenades = ArmoryGrenadeListModel::FromJson(entry.Value);
        }
        int spent = 0;
        int done = 0;
        for (const auto& entry : weapons.ArmoryWeaponModels) {
            spent += Spent(static_cast<int>(entry.EnumWeapon) + 1, entry.Level);
            done += entry.Level - 1;
        }
        for (const auto& entry : grenades.ArmoryGrenadeModels) {
            spent += Spent(static_cast<int>(entry.EnumGrenade) + 5, entry.Level);
            done += entry.Level - 1;
        }
        EXPECT_EQ(gold, StartingGold - spent) << "levels and gold out of step after " << done << " upgrades";
        EXPECT_GE(done, from) << "what was stored before the child began is kept";
        (done == from ? keptOld : keptNew) += 1;
    }
    // The kills landed on both sides of an upgrade's write.
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(keptNew, 0);
}

}  // namespace
