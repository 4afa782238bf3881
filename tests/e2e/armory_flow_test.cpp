// The armory used as a player uses it, through the executables on a save of its own: the shop
// and equipment screens driven by a script (in the showcase's armory scene, which holds both
// screens in a menu of their own), then a stage played in what was bought.
#include <fstream>
#include <string>

#include "tests/e2e/game_process.h"

namespace {

constexpr const char* Shop = "Canvas/Armory/Panel/ArmoryShop";
constexpr const char* Equip = "Canvas/Equip/Panel/Equip";

class ArmoryFlowTest : public GameProcessTest {
protected:
    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = root() / name;
        std::ofstream(file) << text;
        return file.string();
    }
    nlohmann::json saved(const std::string& saveName) {
        const Run shown = game("save show", saveName);
        EXPECT_EQ(shown.status, 0);
        try {
            return nlohmann::json::parse(shown.output);
        } catch (const std::exception&) {
            ADD_FAILURE() << "no save to show: " << shown.output;
            return nlohmann::json::object();
        }
    }
    static std::string at(const char* screen, const std::string& path) { return "\"" + std::string(screen) + "/" + path + "\""; }
};

TEST_F(ArmoryFlowTest, AnUpgradedMachineGunAndABoughtHelmetGoIntoTheStage) {
    const std::string gold = write("gold.json", R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"10000"}]})");
    ASSERT_EQ(game("save import '" + gold + "'", "armory").status, 0);

    const std::string script = write("armory.script",
        "wait-scene Armory\n"
        "wait-widget " + at(Shop, "Lists/Weapons/Content/Card2") + "\n"
        "click " + at(Shop, "Lists/Weapons/Content/Card2") + "\n"
        "expect " + at(Shop, "Upgrade/Window/BuyButton/Cost") + " 250\n"
        "click " + at(Shop, "Upgrade/Window/BuyButton") + "\n"
        "click " + at(Shop, "Upgrade/Window/CloseButton") + "\n"
        "expect " + at(Shop, "Lists/Weapons/Content/Card2/CostPlate/Cost") + " 500\n"
        "click " + at(Shop, "Tabs/Head") + "\n"
        "click " + at(Shop, "Lists/Head/Content/Card4") + "\n"
        "expect " + at(Shop, "Purchase/Window/BuyButton/Cost") + " 1500\n"
        "click " + at(Shop, "Purchase/Window/BuyButton") + "\n"
        "click " + at(Shop, "Purchase/Window/CloseButton") + "\n"
        "click \"Canvas/TabBar/EquipButton\"\n"
        "click " + at(Equip, "Tabs/Head") + "\n"
        "click " + at(Equip, "Lists/Head/Content/Card4/EquipButton") + "\n"
        "expect " + at(Equip, "Lists/Head/Content/Card4/EquipButton/Label") + " Equipped\n");
    const Run shopping = game("--scene Armory --ui-script '" + script + "' --summary", "armory", QUILLFIRE_SHOWCASE_EXE);
    ASSERT_EQ(shopping.status, 0) << shopping.lastLine;
    EXPECT_EQ(summary(shopping)["gold"], 10000 - 250 - 1500) << "the top bar's counter";

    const nlohmann::json save = saved("armory");
    EXPECT_EQ(save.value("Gold", ""), std::to_string(10000 - 250 - 1500)) << "lowered by exactly the two prices";
    int equippedWeapons = 0;
    for (const auto& weapon : save["ArmoryWeapon"]["ArmoryWeaponModels"]) {
        if (weapon["EnumWeapon"] == 1) {
            EXPECT_EQ(weapon["Level"], 2) << "the machine gun";
        }
        equippedWeapons += weapon["IsEquipped"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(equippedWeapons, 1);
    int equippedHeads = 0;
    for (const auto& head : save["ArmoryHead"]["ArmoryHeadModels"]) {
        if (head["EnumHead"] == 3) {
            EXPECT_TRUE(head["IsSold"].get<bool>()) << "the gas mask helmet";
            EXPECT_TRUE(head["IsEquipped"].get<bool>());
        }
        equippedHeads += head["IsEquipped"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(equippedHeads, 1);

    const Run stage = game("--world 1 --stage 1 --autoplay --summary", "armory");
    ASSERT_EQ(stage.status, 0) << stage.lastLine;
    const nlohmann::json s = summary(stage);
    EXPECT_EQ(s["result"], "success");
    EXPECT_EQ(s["equipped"]["head"], "GasMaskHead");
    EXPECT_EQ(s["equipped"]["weapon"], "DefaultWeapon");
    ASSERT_FALSE(s["pickups"].empty()) << "a crate on the way was shot open and its box picked up";
    EXPECT_EQ(s["pickups"][0]["slot"], "weapon");
    EXPECT_EQ(s["pickups"][0]["item"], "MachineGun") << "the only weapon a box can hold in world 1";
}

// The keyboard reaches every button in reading order: Tab moves the focus (the tabs, then the
// cards that can be pressed), Return presses; the upgrade panel, over the shop, takes the
// focus from what it covers (its close button first, then buy).
TEST_F(ArmoryFlowTest, TheKeyboardAloneBuysAnUpgrade) {
    const std::string gold = write("gold.json", R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"10000"}]})");
    ASSERT_EQ(game("save import '" + gold + "'", "keyboard").status, 0);
    std::string script = "wait-scene Armory\nwait-widget " + at(Shop, "Lists/Weapons/Content/Card2") + "\n";
    // Six tabs (the weapons tab is the one shown), the default weapon's card, the machine gun's.
    for (int i = 0; i < 8; ++i) script += "key Tab\n";
    script += "key Return\n"
              "wait-widget " + at(Shop, "Upgrade/Window/BuyButton") + " 30\n"
              "key Tab\nkey Tab\nkey Return\n"
              "expect " + at(Shop, "Upgrade/Window/BuyButton/Cost") + " 500\n";
    const Run run = game("--scene Armory --ui-script '" + write("keys.script", script) + "' --summary", "keyboard",
                         QUILLFIRE_SHOWCASE_EXE);
    ASSERT_EQ(run.status, 0) << run.lastLine;
    EXPECT_EQ(summary(run)["gold"], 10000 - 250);
}

}  // namespace
