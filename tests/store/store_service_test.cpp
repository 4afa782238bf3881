// The store's rules: purchases by transaction id, held as pending until completed, handed
// again at the next initialise, each install seeing only its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/store/store_service.h"

namespace {

using services::PurchaseState;
using services::StoreError;
using services::StoreService;

// Both names must themselves pass the store's check on install names, which refuses one that is
// too short or holds a slash.
constexpr const char* Install = "install-one";
constexpr const char* Other = "install-two";

class StoreServiceTest : public ::testing::Test {
protected:
    // The second argument makes the transaction ids, here T-1, T-2 and so on, so that tests can
    // name a purchase without keeping what BeginPurchase returned. The lambda is mutable because
    // it advances its own counter, which starts again for each test.
    StoreService store{std::make_unique<services::StoreLedger>(":memory:"),
                       [n = 0]() mutable { return "T-" + std::to_string(++n); }};

    // The error name a call is refused with, or "" when it is not refused.
    static std::string Refusal(const std::function<void()>& call) {
        try {
            // Only StoreError is turned into a name. Any other exception passes through and fails
            // the test, so it cannot be taken for a refusal.
            call();
        } catch (const StoreError& error) {
            return error.name;
        }
        return "";
    }
    // Gives each purchase as its id and state, such as "T-1 cancelled", in the order the store
    // lists them, so one comparison covers ids, states and order.
    std::vector<std::string> States(const std::string& install) {
        std::vector<std::string> states;
        for (const auto& purchase : store.Purchases(install)) states.push_back(purchase.transaction + " " + ToString(purchase.state));
        return states;
    }
};

TEST_F(StoreServiceTest, InitialiseListsTheProductsAskedForThatTheStoreSellsWithTheirPrices) {
    // Four ids are asked for and three come back: gold999 is not sold and is left out without an
    // error. The rest keep the order of the request, so gold40000 comes before the cheaper
    // gold15000.
    const auto answer = store.Initialise(Install, {"gold40000", "gold15000", "gold999", "gold1280000"});
    ASSERT_EQ(answer.products.size(), 3u);
    EXPECT_EQ(answer.products[0].id, "gold40000");
    EXPECT_EQ(answer.products[0].price, "$1.99");
    EXPECT_EQ(answer.products[1].id, "gold15000");
    EXPECT_EQ(answer.products[1].price, "$0.99");
    EXPECT_EQ(answer.products[2].price, "$39.99");
    EXPECT_TRUE(answer.pending.empty());
}

TEST_F(StoreServiceTest, APaidPurchaseIsPendingAndHandedAgainAtEachInitialiseUntilCompleted) {
    const auto purchase = store.BeginPurchase(Install, "gold15000");
    EXPECT_EQ(purchase.transaction, "T-1");
    EXPECT_EQ(purchase.state, PurchaseState::Awaiting);
    EXPECT_EQ(store.Approve(Install, "T-1", false).state, PurchaseState::Pending);
    EXPECT_EQ(store.Approve(Install, "T-1", false).state, PurchaseState::Pending) << "approving twice pays once";

    // Two rounds show that handing out a pending purchase does not use it up. A game that stops
    // before granting the goods is given the purchase again at its next start, and only Complete
    // ends that.
    for (int start = 0; start < 2; ++start) {
        const auto answer = store.Initialise(Install, {"gold15000"});
        ASSERT_EQ(answer.pending.size(), 1u);
        EXPECT_EQ(answer.pending[0].transaction, "T-1");
        EXPECT_EQ(answer.pending[0].product, "gold15000");
    }
    EXPECT_EQ(store.Complete(Install, "T-1").state, PurchaseState::Completed);
    EXPECT_EQ(store.Complete(Install, "T-1").state, PurchaseState::Completed) << "completing twice is harmless";
    EXPECT_TRUE(store.Initialise(Install, {"gold15000"}).pending.empty());
}

// An install can have only one purchase awaiting, so each must end before the next begins. T-1 is
// cancelled outright, T-2 ends through the declined card, and T-3 is still awaiting when
// Initialise cancels it.
TEST_F(StoreServiceTest, PurchasesEndUnpaidByCancelADeclinedCardOrAnInitialiseWhileTheyAwait) {
    store.BeginPurchase(Install, "gold15000");
    store.Cancel(Install, "T-1");
    store.BeginPurchase(Install, "gold40000");
    EXPECT_EQ(Refusal([&] { store.Approve(Install, "T-2", true); }), "PaymentDeclined");
    store.BeginPurchase(Install, "gold100000");
    store.Initialise(Install, {});  // the game went while its window asked
    EXPECT_EQ(States(Install), (std::vector<std::string>{"T-1 cancelled", "T-2 declined", "T-3 cancelled"}));
    EXPECT_TRUE(store.Initialise(Install, {}).pending.empty());
    // The refusal names the state the call needed: Approve wants a purchase that is awaiting,
    // Complete one that is pending. A cancelled purchase is neither.
    EXPECT_EQ(Refusal([&] { store.Approve(Install, "T-3", false); }), "PurchaseNotAwaiting");
    EXPECT_EQ(Refusal([&] { store.Complete(Install, "T-1"); }), "PurchaseNotPending");
}

TEST_F(StoreServiceTest, RefusedRequests) {
    // T-1 is left awaiting on purpose: several cases below need a purchase that exists but is
    // unpaid, and one needs it to block a second.
    store.BeginPurchase(Install, "gold15000");
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string refusal;
    };
    // Another install's purchase gets the same answer as one that does not exist, so the refusal
    // does not reveal that the id is in use.
    const std::vector<Case> cases = {
        {"an unknown product", [&] { store.BeginPurchase(Other, "gold1"); }, "ProductUnavailable"},
        {"a second purchase while one awaits", [&] { store.BeginPurchase(Install, "gold40000"); }, "ExistingPurchasePending"},
        {"another install's purchase approved", [&] { store.Approve(Other, "T-1", false); }, "UnknownTransaction"},
        {"another install's purchase completed", [&] { store.Complete(Other, "T-1"); }, "UnknownTransaction"},
        {"a purchase that does not exist", [&] { store.Cancel(Install, "T-9"); }, "UnknownTransaction"},
        {"an unpaid purchase completed", [&] { store.Complete(Install, "T-1"); }, "PurchaseNotPending"},
        {"an install name too short", [&] { store.Purchases("short"); }, "InvalidRequest"},
        {"an install name with a slash", [&] { store.Initialise("../../etc/passwd", {}); }, "InvalidRequest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Refusal(c.call), c.refusal);
    }
    // A refused call must leave nothing behind: the other install still has no purchases and the
    // first still has only T-1.
    EXPECT_TRUE(store.Purchases(Other).empty()) << "an install sees only its own purchases";
    EXPECT_EQ(store.Purchases(Install).size(), 1u);
}

TEST_F(StoreServiceTest, TheLedgerKeepsPurchasesAcrossStarts) {
    // The process id in the name keeps test runs at the same time from sharing a file, and
    // removing any leftover makes sure the ledger starts empty.
    const std::string file = ::testing::TempDir() + "/store-ledger-" + std::to_string(::getpid()) + ".db";
    std::remove(file.c_str());
    {
        // The inner block destroys the first store before the second opens the file, as a restart
        // would. No id maker is passed here, so the transaction id has to be taken from the
        // purchase.
        StoreService first(std::make_unique<services::StoreLedger>(file));
        const auto purchase = first.BeginPurchase(Install, "gold560000");
        first.Approve(Install, purchase.transaction, false);
    }
    StoreService again(std::make_unique<services::StoreLedger>(file));
    const auto answer = again.Initialise(Install, {});
    // The purchase was approved before the restart, so it is pending and Initialise hands it out.
    // Had it still been awaiting, the same call would have cancelled it and the list would be
    // empty.
    ASSERT_EQ(answer.pending.size(), 1u);
    EXPECT_EQ(answer.pending[0].product, "gold560000");
    std::remove(file.c_str());
}

}  // namespace
