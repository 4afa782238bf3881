// Gold packs bought through the executable from a store of the test's own on loopback: the
// store's window answered by --store-outcome, the gold in the save, and purchases the store
// still holds handed over at the next start.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "services/store/store_host.h"
#include "services/store/store_service.h"
#include "tests/e2e/game_process.h"

namespace {

// Serves a store from the test process and points the game at it by URL, so a test can also read
// or change the store's ledger directly. Play writes a UI script and runs the game with it;
// afterwards Saved reads the gold from the save, and States reads the purchases from the ledger.
// The two sides are tied by the install id in the save's data folder, so Install and States need
// an earlier run under the same save name.
class GoldShopProcessTest : public GameProcessTest {
protected:
    void SetUp() override {
        store = std::make_unique<services::StoreHost>(std::make_unique<services::StoreLedger>(":memory:"));
        // Port 0 lets the system pick a free port, which StoreOption reads back, so the store must
        // be started before any run. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(store->Start("127.0.0.1", 0));
    }

    std::string StoreOption() const { return "--store http://127.0.0.1:" + std::to_string(store->Port()); }

    // The menu with a script, the store's window answered as `outcome` says.
    Run Play(const std::string& script, const std::string& saveName, const std::string& outcome) {
        const std::filesystem::path file = root() / (saveName + ".script");
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the game starts. A second Play under the same save name
        // overwrites it.
        std::ofstream(file) << "wait-scene MenuScene\n" << script;
        // An empty outcome leaves --store-outcome out altogether, as the restarts in the second
        // test do.
        return game("--scene MenuScene --ui-script '" + file.string() + "' --summary " + StoreOption() +
                        (outcome.empty() ? "" : " --store-outcome " + outcome),
                    saveName);
    }
    nlohmann::json Saved(const std::string& saveName) {
        const Run shown = game("save show", saveName);
        // With exceptions off, output that is not JSON gives a discarded value here instead of
        // throwing.
        return nlohmann::json::parse(shown.output, nullptr, false);
    }
    // Reads the first word of the file; with no file the id stays empty.
    std::string Install(const std::string& saveName) {
        std::ifstream file(root() / saveName / "data" / "StoreInstall");
        std::string id;
        file >> id;
        return id;
    }
    // One entry per purchase of this install, product then state, such as "gold15000 completed".
    std::vector<std::string> States(const std::string& saveName) {
        std::vector<std::string> states;
        for (const auto& purchase : store->Store().Purchases(Install(saveName))) {
            states.push_back(purchase.product + " " + ToString(purchase.state));
        }
        return states;
    }

    // Every script line ends in a newline, so more steps can be appended to this directly.
    static constexpr const char* OpenTheGoldTab =
        "click \"Canvas/TabBar/ArmoryButton\"\n"
        "click \"Canvas/Armory/Panel/ArmoryShop/Tabs/Gold\"\n";
    // The first card is the 15000 pack, the sixth the 1280000 one.
    inline static const std::string BuyTheSmallestPack =
        std::string(OpenTheGoldTab) +
        "wait-widget \"Canvas/Armory/Panel/ArmoryShop/Lists/Gold/Content/Card1/BuyButton\"\n"
        "expect \"Canvas/Armory/Panel/ArmoryShop/Lists/Gold/Content/Card1/Gold\" \"15000\"\n"
        "expect \"Canvas/Armory/Panel/ArmoryShop/Lists/Gold/Content/Card1/BuyButton\" \"$0.99\"\n"
        "expect \"Canvas/Armory/Panel/ArmoryShop/Lists/Gold/Content/Card6/BuyButton\" \"$39.99\"\n"
        "click \"Canvas/Armory/Panel/ArmoryShop/Lists/Gold/Content/Card1/BuyButton\"\n"
        "wait-widget \"Pop Ups/Holder/PopUpOk/OkButton\"\n"
        "click \"Pop Ups/Holder/PopUpOk/OkButton\"\n"
        "wait 30\n";

    std::unique_ptr<services::StoreHost> store;
};

TEST_F(GoldShopProcessTest, TheStoresWindowDecidesWhatABuyGives) {
    struct Case {
        const char* outcome;
        std::string dialog;
        std::string gold;
        std::string state;
    };
    // Only an approved purchase pays; the other two still leave a purchase in the ledger, marked
    // with how it ended.
    const std::vector<Case> cases = {
        {"approve", "Successfully Purchased 15000 Gold", "15000", "completed"},
        {"cancel", "UserCancelled", "0", "cancelled"},
        {"decline", "PaymentDeclined", "0", "declined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // The outcome doubles as the save name, so each case has its own save. The cases share one
        // store, and States filters by install id.
        const Run run = Play(BuyTheSmallestPack, c.outcome, c.outcome);
        ASSERT_EQ(run.status, 0) << run.lastLine;
        const nlohmann::json s = summary(run);
        EXPECT_EQ(s["uiScript"]["result"], "done") << s["uiScript"];
        // Comparing the whole array also fails on a second dialog.
        EXPECT_EQ(s["dialogs"], nlohmann::json::array({c.dialog}));
        // The fallback "0" lets a save without a Gold entry count as no gold.
        EXPECT_EQ(Saved(c.outcome).value("Gold", "0"), c.gold);
        EXPECT_EQ(States(c.outcome), std::vector<std::string>{"gold15000 " + c.state});
    }
}

TEST_F(GoldShopProcessTest, APurchaseTheStoreStillHoldsIsPaidAtTheNextStartAndOnlyThen) {
    // This run leaves the install id needed below to begin a purchase in the player's name, and
    // the first 15000 gold.
    ASSERT_EQ(Play(BuyTheSmallestPack, "player", "approve").status, 0);
    // Paid for at the store while the game was gone, before the game had heard of it.
    const auto held = store->Store().BeginPurchase(Install("player"), "gold40000");
    store->Store().Approve(Install("player"), held.transaction, false);

    // The first start has to dismiss the pop-up of the purchase handed over; the second opens the
    // gold tab and waits for its cards, and no dialog may appear.
    const std::vector<std::string> starts = {
        "wait-widget \"Pop Ups/Holder/PopUpOk/OkButton\"\nclick \"Pop Ups/Holder/PopUpOk/OkButton\"\nwait 30\n",
        std::string(OpenTheGoldTab) +
            "wait-widget \"Canvas/Armory/Panel/ArmoryShop/Lists/Gold/Content/Card1/BuyButton\"\nwait 30\n",
    };
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        const Run run = Play(starts[start], "player", "");
        ASSERT_EQ(run.status, 0) << run.lastLine;
        EXPECT_EQ(summary(run)["dialogs"],
                  start == 0 ? nlohmann::json::array({"Successfully Purchased 40000 Gold"}) : nlohmann::json::array());
        // 15000 + 40000 = 55000 after both starts; paying the held purchase twice would give
        // 95000.
        EXPECT_EQ(Saved("player").value("Gold", ""), "55000");
    }
    EXPECT_EQ(States("player"), (std::vector<std::string>{"gold15000 completed", "gold40000 completed"}));
}

}  // namespace
