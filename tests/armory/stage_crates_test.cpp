// The crates the stage maps of world 1 place (their classes "WeaponBox", "GrenadeBox" and
// "Crate") are real crates: shot open, each drops the box its kind names.
#include <string>
#include <vector>

#include "engine/physics/layers.h"
#include "game/armory/boxes/random_armory_box_component.h"
#include "stage/stage_loader_fixture.h"

namespace {

// The parameter is the stage number within world 1.
class StageCratesTest : public StageLoaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(StageCratesTest, EveryCrateOfTheMapIsARealCrateOfItsKind) {
    engine::Entity* stage = runtime->instantiate("Stages/W1S" + std::to_string(GetParam()));
    ASSERT_NE(stage, nullptr);
    // The dereference needs the project to define a layer named "Crate"; indexOf gives an
    // optional.
    const int crateLayer = *engine::Layers::indexOf("Crate");
    int weaponCrates = 0, grenadeCrates = 0;
    std::vector<engine::Entity*> stack = {stage};
    while (!stack.empty()) {
        engine::Entity* e = stack.back();
        stack.pop_back();
        // Children are pushed before the name is checked, so crates nested under any other entity
        // are still reached.
        for (const auto& c : e->children()) stack.push_back(c.get());
        const std::string& name = e->name();
        if (name != "WeaponBox" && name != "GrenadeBox" && name != "Crate") continue;
        SCOPED_TRACE(name + " at " + std::to_string(e->position().x));
        EXPECT_NE(e->tag(), "Placeholder");
        EXPECT_EQ(e->layer(), crateLayer);
        auto* crate = e->getComponent<RandomArmoryBoxComponent>();
        ASSERT_NE(crate, nullptr);
        // Both "WeaponBox" and "Crate" count as weapon crates; only "GrenadeBox" drops grenades.
        EXPECT_EQ(crate->isWeapon, name != "GrenadeBox");
        (crate->isWeapon ? weaponCrates : grenadeCrates) += 1;
    }
    // Without these minimums a map in which the walk found no crates would pass.
    EXPECT_GE(weaponCrates, 1);
    EXPECT_GE(grenadeCrates, 1);
}

// Runs the test for W1S1, W1S2 and W1S3, each reported separately.
INSTANTIATE_TEST_SUITE_P(WorldOne, StageCratesTest, ::testing::Values(1, 2, 3));

}  // namespace
