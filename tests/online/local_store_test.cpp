// The purchase service over a local store of the test's own on loopback: the store's answers
// reach the main thread through the inbox, a person answers the store's window.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/ui/ui_button.h"
#include "game/app/boot/game_components.h"
#include "game/online/local_store_service.h"
#include "game/online/store_window_component.h"
#include "services/store/store_host.h"
#include "services/store/store_service.h"
#include "support/temp_game_dir.h"
#include "support/world_setup.h"

namespace {

// Turns each call from the purchase service into a line of text, so a test can compare the kind,
// the product and the order of events in one check. The controller is empty until initialisation
// succeeds, so tests use it only after Start has checked for that event.
class RecordingListener : public IStoreListener {
public:
    void OnInitializeFailed(EnumInitializationFailureReason reason) override {
        events.push_back(std::string("initialise failed: ") + ToString(reason));
    }
    EnumPurchaseProcessingResult ProcessPurchase(const PurchasedProduct& purchase) override {
        events.push_back("purchase " + purchase.productId);
        transactions.push_back(purchase.transactionId);
        // Complete tells the service that the goods have been handed over; the store's own record
        // turns to completed only after this.
        return EnumPurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const std::optional<StoreProduct>& product, EnumPurchaseFailureReason reason) override {
        // The product is optional in a failure, and a question mark stands in when none is given.
        events.push_back("failed " + (product ? product->id : std::string("?")) + ": " + ToString(reason));
    }
    void OnInitialized(std::shared_ptr<IStoreController> ready) override {
        events.push_back("initialised");
        controller = std::move(ready);
    }
    std::vector<std::string> events;
    std::vector<std::string> transactions;
    std::shared_ptr<IStoreController> controller;
};

class LocalStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        gameDir.emplace("quillfire_store");
        UsePackagedAssets();
        RegisterComponents(RegisterGameComponents);
        runtime = std::make_unique<engine::Runtime>();
        // Leaves the answer to a person, so the window stays open until a test presses one of its
        // buttons.
        StoreWindowComponent::SetChoice(EnumStoreWindowChoice::Person);
        store = std::make_unique<services::StoreHost>(std::make_unique<services::StoreLedger>(":memory:"));
        // Port 0 lets the system pick a free port, which the tests read back with Port, so no
        // fixed port has to be free on the machine.
        ASSERT_TRUE(store->Start("127.0.0.1", 0));
    }
    // The service goes first, because it sends requests to the store and its answers go to the
    // runtime's inbox. The runtime and the store follow once nothing uses them.
    void TearDown() override {
        service.reset();
        runtime.reset();
        store.reset();
        engine::Paths::reset();
    }

    // Makes a new service for the given port. Without a start function, nothing is launched when
    // no store answers there.
    void Use(int port, StoreHttpClient::StartWhenAbsent start = nullptr) {
        service = std::make_shared<LocalStoreService>(LocalStoreService::Settings{{"127.0.0.1", port}, std::move(start), false});
    }

    // Waits (a few seconds at most) for the store's next answer to be handed to the main
    // thread, then lets a frame run it.
    void Answered() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (runtime->inbox().pending() == 0 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        runtime->runFrames(1);
    }
    void Press(const std::string& button) {
        engine::Entity* part = runtime->find(std::string(StoreWindowComponent::EntityName) + "/Window/" + button);
        ASSERT_TRUE(part && part->activeInHierarchy()) << button << " is not shown";
        part->getComponent<engine::UIButton>()->submit();
    }
    // Reads the store's own records instead of what the game was told, so both sides of a purchase
    // can be checked. The store files purchases under an install id, which is read from the
    // StoreInstall file in the persistent data folder.
    std::vector<std::string> States() {
        std::vector<std::string> states;
        std::string install;
        std::ifstream(engine::Paths::persistentDataPath() + "/StoreInstall") >> install;
        for (const auto& purchase : store->Store().Purchases(install)) states.push_back(ToString(purchase.state));
        return states;
    }
    void Start() {
        // The third product, gold7, is one that the store does not sell. Asking for it shows that
        // an unknown product does not spoil the initialisation.
        service->Initialize({{"gold15000"}, {"gold40000"}, {"gold7"}}, listener);
        Answered();
        ASSERT_EQ(listener->events, std::vector<std::string>{"initialised"});
        // Cleared so that the tests' event lists begin with their first purchase.
        listener->events.clear();
    }

    std::optional<TempGameDir> gameDir;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<services::StoreHost> store;
    std::shared_ptr<LocalStoreService> service;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(LocalStoreTest, APurchaseBoughtInTheStoresWindowIsHandedOverAndThenCompleted) {
    Use(store->Port());
    Start();
    ASSERT_TRUE(listener->controller->FindProduct("gold15000"));
    EXPECT_EQ(listener->controller->FindProduct("gold15000")->localizedPriceString, "$0.99");
    EXPECT_FALSE(listener->controller->FindProduct("gold7")) << "the store does not sell it";

    listener->controller->InitiatePurchase(*listener->controller->FindProduct("gold15000"));
    Answered();
    ASSERT_TRUE(StoreWindowComponent::Instance() && StoreWindowComponent::Instance()->IsAsking());
    // The first purchase still waits for its answer in the window, so this one is refused at once,
    // without a frame. The single awaiting record shows that it never became a purchase in the
    // store.
    listener->controller->InitiatePurchase(*listener->controller->FindProduct("gold40000"));
    EXPECT_EQ(listener->events, std::vector<std::string>{"failed gold40000: ExistingPurchasePending"});
    EXPECT_EQ(States(), std::vector<std::string>{"awaiting"});

    Press("BuyButton");
    Answered();
    // Only the last event is compared, since the refused purchase of gold40000 is still in the
    // list before it.
    EXPECT_EQ(listener->events.back(), "purchase gold15000");
    // A second answer is needed: the first handed the purchase to the game, and this one follows
    // the game's report that it is complete.
    Answered();
    EXPECT_EQ(States(), std::vector<std::string>{"completed"}) << "completed once the game said so";
}

TEST_F(LocalStoreTest, CancellingInTheStoresWindowFailsThePurchaseUnpaid) {
    Use(store->Port());
    Start();
    listener->controller->InitiatePurchase(*listener->controller->FindProduct("gold40000"));
    Answered();
    Press("CancelButton");
    // The game hears of the cancellation straight from the button press. The store's record
    // follows with the next answer.
    EXPECT_EQ(listener->events, std::vector<std::string>{"failed gold40000: UserCancelled"});
    Answered();
    EXPECT_EQ(States(), std::vector<std::string>{"cancelled"});
}

TEST_F(LocalStoreTest, WithNoStoreAtTheAddressOneIsStartedThereOrTheStartFails) {
    // The port is noted before the store stops, so the address is a real one at which nothing
    // listens any more.
    const int port = store->Port();
    store->Stop();
    Use(port);
    service->Initialize({{"gold15000"}}, listener);
    Answered();
    EXPECT_EQ(listener->events, std::vector<std::string>{"initialise failed: PurchasingUnavailable"});

    listener->events.clear();
    std::unique_ptr<services::StoreHost> started;
    // The new store is kept in the test's own variable so that it goes on running after this
    // function returns. The result of its start is passed back to the caller.
    Use(port, [&started](const ServiceAddress& address) {
        started = std::make_unique<services::StoreHost>(std::make_unique<services::StoreLedger>(":memory:"));
        return started->Start(address.host, address.port);
    });
    service->Initialize({{"gold15000"}}, listener);
    Answered();
    EXPECT_EQ(listener->events, std::vector<std::string>{"initialised"});
    // The started store is a local and is destroyed at the end of this body, before TearDown.
    // Dropping the service here keeps it from outliving the store it talks to.
    service.reset();
}

}  // namespace
