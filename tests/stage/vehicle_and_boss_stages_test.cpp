// Stages 4 and 5 of worlds 2 and 3 as the game ships them: handed out by the registry, flown or
// steered in the vehicle their map names, or fought out with their boss, and holding what
// their reward rows ask for.
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/app/database/database_manager.h"
#include "game/app/database/database_query_manager.h"
#include "game/enemies/enemy_boss2_component.h"
#include "game/enemies/enemy_boss3_component.h"
#include "game/stage/tiled_stage_map.h"
#include "stage/shipped_stage_fixture.h"

namespace {

// When bosses2 and spawners are both zero the row describes a vehicle stage, because the test
// tells the two kinds apart by their sum alone.
struct LaterStage {
    int world, stage;
    const char* player;  // the template the map names
    int bosses2, spawners;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as LaterStage. A failing case then reads as "2-4" instead of a dump of raw bytes.
void PrintTo(const LaterStage& s, std::ostream* os) { *os << s.world << "-" << s.stage; }

class LaterStageTest : public ShippedStageTest, public ::testing::WithParamInterface<LaterStage> {
protected:
    template <class T>
    static int countOf(engine::Entity* root) {
        std::vector<T*> found;
        root->getComponentsInChildren(found, true);
        return static_cast<int>(found.size());
    }

    // Walks the whole tree from root, itself included, with an explicit stack. rfind with position
    // 0 can only match at the start, so it tests for a prefix. An entity tagged Placeholder is not
    // counted, but its children are still visited.
    static int placedCount(engine::Entity* root, const std::string& prefix) {
        int n = 0;
        std::vector<engine::Entity*> stack = {root};
        while (!stack.empty()) {
            engine::Entity* e = stack.back();
            stack.pop_back();
            if (e->name().rfind(prefix, 0) == 0 && e->tag() != "Placeholder") ++n;
            for (const auto& c : e->children()) stack.push_back(c.get());
        }
        return n;
    }
};

TEST_P(LaterStageTest, IsAWholeStageThatMeetsItsTargets) {
    const LaterStage& s = GetParam();
    const std::string name = "Stages/W" + std::to_string(s.world) + "S" + std::to_string(s.stage);
    EXPECT_EQ(registryTemplate(s.world, s.stage), name);
    engine::Entity* root = runtime->instantiate(name);
    ASSERT_NE(root, nullptr);
    auto* stageMap = root->getComponent<StageMapComponent>();
    ASSERT_NE(stageMap, nullptr);
    EXPECT_EQ(stageMap->playerTemplate, s.player);
    EXPECT_GE(stageMap->respawnPoints.size(), 3u) << "a start and checkpoints";

    // 2-5 gives 1 + 0 and 3-5 gives 0 + 2, so both are boss stages and must have no goal; 2-4 and
    // 3-4 give 0 and must have one.
    const bool boss = s.bosses2 + s.spawners > 0;
    EXPECT_EQ(stageMap->hasGoal, !boss) << "a boss stage is won by its boss";
    EXPECT_EQ(countOf<EnemyBoss2Component>(root), s.bosses2);
    EXPECT_EQ(countOf<EnemyBoss3Component>(root), s.spawners);

    // Reward rows are keyed by world and stage as two digits, so stage 2-4 reads row 24.
    const LevelRewardModel row = rewardRow(s.world * 10 + s.stage);
    if (!boss) EXPECT_EQ(row.EnemyCount, 0) << "a vehicle cannot shoot: the enemy star comes outright";
    // The boss adds to the kills on offer: with one boss, a row asking for 10 kills needs at least
    // 12 placed enemies. Stage 3-5 has bosses2 at 0, so neither enemy check applies to it.
    if (s.bosses2 > 0) EXPECT_GE(placedCount(root, "Enemies/") + s.bosses2, row.EnemyCount + 3) << "room to miss a few";
    EXPECT_GE(placedCount(root, "Prisoner"), row.PrisonerCount + 1);
}

INSTANTIATE_TEST_SUITE_P(Stages, LaterStageTest,
                         ::testing::Values(LaterStage{2, 4, "Player/Chopper", 0, 0}, LaterStage{2, 5, "Player/Soldier", 1, 0},
                                           LaterStage{3, 4, "Player/Submarine", 0, 0}, LaterStage{3, 5, "Player/Soldier", 0, 2}),
                         [](const auto& info) {
                             // GoogleTest parameter names may hold only letters, digits and
                             // underscores, hence Stage2_4 and not 2-4.
                             return "Stage" + std::to_string(info.param.world) + "_" + std::to_string(info.param.stage);
                         });

}  // namespace
