// The gold shop over a purchase service the test drives: packs credited once per transaction,
// in the same write of the save as the id; unknown products and failures; the cards of the
// armory's gold tab.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "armory/armory_screen_fixture.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/persistence/credited_purchase_models.h"
#include "game/armory/screens/gold_shop_item_component.h"
#include "game/armory/screens/iap_manager.h"
#include "stage/stage_test_fixture.h"

namespace {

// A purchase service that answers when the test says so and lists the six packs at $1 each.
class ScriptedStore : public IPurchaseService, public IStoreController, public std::enable_shared_from_this<ScriptedStore> {
public:
    void Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<IStoreListener> listener) override {
        ++initializations;
        // Ids are added on each call and not replaced, so a repeated start would show as more than
        // six entries.
        for (const auto& product : products) asked.push_back(product.id);
        _listener = std::move(listener);
    }
    // Finds only ids that were asked for in Initialize. The price text contains the id, so a card
    // that shows another pack's price is caught.
    std::optional<StoreProduct> FindProduct(const std::string& id) const override {
        for (const std::string& listed : asked) {
            if (listed == id) return StoreProduct{id, id, "$1 " + id, true};
        }
        return std::nullopt;
    }
    // Only notes the request. No purchase follows until the test calls Deliver or Fail, which
    // keeps the order of events in the test's hands.
    void InitiatePurchase(const StoreProduct& product) override { started.push_back(product.id); }
    void ConfirmPendingPurchase(const PurchasedProduct& purchase) override { confirmed.push_back(purchase.transactionId); }

    // shared_from_this() needs the store to be owned by a shared_ptr, so the fixtures create it
    // with make_shared. The listener is held weakly and must still be alive when one of these
    // calls is made.
    void Ready() { _listener.lock()->OnInitialized(shared_from_this()); }
    void FailToStart() { _listener.lock()->OnInitializeFailed(EnumInitializationFailureReason::PurchasingUnavailable); }
    // Passes back the manager's answer: Complete means the purchase is finished, Pending that the
    // store has to keep it and deliver it again.
    EnumPurchaseProcessingResult Deliver(const std::string& transaction, const std::string& product) {
        return _listener.lock()->ProcessPurchase({transaction, product});
    }
    void Fail(std::optional<StoreProduct> product, EnumPurchaseFailureReason reason) {
        _listener.lock()->OnPurchaseFailed(product, reason);
    }

    int initializations = 0;
    std::vector<std::string> asked, started, confirmed;

private:
    std::weak_ptr<IStoreListener> _listener;
};

class GoldShopTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The manager is reached through static calls and would outlive a test, so it is reset
        // here and in TearDown. The scripted service is in place before Set() and the first Init.
        IAPManager::ResetForTests();
        IAPManager::SetPurchaseService(store);
        IAPManager::Set();
        iap = IAPManager::Instance();
    }
    void TearDown() override {
        IAPManager::ResetForTests();
        StageTest::TearDown();
    }

    // Parses the ids from the player data value and not from the manager, so the tests see what is
    // kept with the save.
    std::vector<std::string> Credited() {
        return CreditedPurchaseListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::CreditedPurchaseIds))
            .TransactionIds;
    }
    // The added quotation marks make the dialog text match as a whole, so a longer message
    // containing the same words does not count.
    bool Told(const std::string& dialog) const { return logged(engine::LogLevel::Warning, "\"" + dialog + "\""); }

    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
    std::shared_ptr<IAPManager> iap;
};

TEST_F(GoldShopTest, TheSixPacksAreAskedForAsConsumablesInTheirOrderOnlyOnceWhileStarting) {
    iap->Init();
    // Neither this Init nor the direct InitializePurchasing may reach the service while the first
    // start is still unanswered.
    iap->Init();
    iap->InitializePurchasing();
    EXPECT_EQ(store->initializations, 1) << "a start under way starts no second one";
    EXPECT_EQ(store->asked, (std::vector<std::string>{"gold15000", "gold40000", "gold100000", "gold240000", "gold560000",
                                                      "gold1280000"}));
    // A failed start ends the attempt, so the manager is not initialized but may try again. Once
    // Ready has been answered, a further Init does nothing.
    store->FailToStart();
    EXPECT_TRUE(logged(engine::LogLevel::Info, "OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
    EXPECT_FALSE(iap->IsInitialized());
    iap->Init();
    EXPECT_EQ(store->initializations, 2) << "a later Init tries again";
    store->Ready();
    EXPECT_TRUE(iap->IsInitialized());
    iap->Init();
    EXPECT_EQ(store->initializations, 2);
}

TEST_F(GoldShopTest, EachPackAddsItsGoldAndTheSamePackBoughtTwiceAddsItTwice) {
    iap->Init();
    store->Ready();
    int gold = 0;
    // The gold is compared after every pack with a running total, so a wrong amount is reported
    // under the pack that caused it.
    for (EnumShopId pack : EnumShopIdValues) {
        SCOPED_TRACE(ToString(pack));
        const std::string transaction = std::string("T-") + ToString(pack);
        EXPECT_EQ(store->Deliver(transaction, IAPManager::ProductId(pack)), EnumPurchaseProcessingResult::Complete);
        gold += IAPManager::GoldOf(pack);
        EXPECT_EQ(GoldManager::GetGold(), gold);
        EXPECT_TRUE(Told(IAPManager::PurchaseMessage(pack)));
    }
    // The product was bought before but the transaction id is new, so this is a second purchase
    // and not a repeated delivery.
    EXPECT_EQ(store->Deliver("T-again", "gold15000"), EnumPurchaseProcessingResult::Complete);
    EXPECT_EQ(GoldManager::GetGold(), gold + 15000);
    // Six packs and one repeat make 7 sounds, and likewise 7 credited ids.
    EXPECT_EQ(feedback.sounds(EnumSound::SfxGainCoin), 7);
    EXPECT_TRUE(GameManager::GetIsUpdateGoldWithAnimation());
    EXPECT_EQ(Credited().size(), 7u);
}

TEST_F(GoldShopTest, APurchaseDeliveredAgainWithACreditedIdIsCompletedWithoutGold) {
    iap->Init();
    store->Ready();
    ASSERT_EQ(store->Deliver("T-1", "gold40000"), EnumPurchaseProcessingResult::Complete);
    // The gold and the id were saved in one write: the save read back holds both.
    reloadSave();
    EXPECT_EQ(GoldManager::GetGold(), 40000);
    EXPECT_EQ(Credited(), std::vector<std::string>{"T-1"});

    // The game ended before the store heard "complete": the purchase comes again.
    feedback.clear();
    // Complete is still the right answer: Pending would make the store deliver the same purchase
    // again and again.
    EXPECT_EQ(store->Deliver("T-1", "gold40000"), EnumPurchaseProcessingResult::Complete);
    EXPECT_EQ(GoldManager::GetGold(), 40000);
    EXPECT_EQ(feedback.sounds(EnumSound::SfxGainCoin), 0);
    EXPECT_TRUE(logged(engine::LogLevel::Info, "'T-1' of 'gold40000' was credited before"));
}

TEST_F(GoldShopTest, AnUnknownProductGivesNoGoldAndIsStillCompleted) {
    iap->Init();
    store->Ready();
    EXPECT_EQ(store->Deliver("T-x", "gold999"), EnumPurchaseProcessingResult::Complete);
    EXPECT_EQ(GoldManager::GetGold(), 0);
    EXPECT_TRUE(Told("Unrecognized product gold999"));
    EXPECT_TRUE(logged(engine::LogLevel::Info, "ProcessPurchase: FAIL. Unrecognized product: 'gold999'"));
    // The id is not noted, because the list holds only transactions that gave gold.
    EXPECT_TRUE(Credited().empty());
}

TEST_F(GoldShopTest, APurchaseWhoseSaveCannotBeWrittenStaysWithTheStore) {
    iap->Init();
    store->Ready();
    // A starting amount other than 0 shows that gold is added to what the player has.
    PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "10");
    const auto blocker = gameDir->root() / "blocker";
    std::FILE* file = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // The save directory would have to lie under a plain file, so each write of the save fails
    // from here on.
    engine::Paths::setPersistentDataPath((blocker / "data").string());

    // Pending keeps the purchase with the store until a write succeeds. Completing it now would
    // lose the gold if the game ended before saving.
    EXPECT_EQ(store->Deliver("T-1", "gold15000"), EnumPurchaseProcessingResult::Pending);
    EXPECT_EQ(store->Deliver("T-1", "gold15000"), EnumPurchaseProcessingResult::Pending)
        << "credited in play, but not in the save yet";
    // The second delivery finds the id already credited in play, so the total is 10 + 15000 =
    // 15010 and not 30010.
    EXPECT_EQ(GoldManager::GetGold(), 15010) << "credited once";
}

TEST_F(GoldShopTest, FailedPurchasesClearTheBusyIndicatorAndTellTheReasonEvenWithoutAProduct) {
    iap->Init();
    store->Ready();
    store->Fail(StoreProduct{"gold15000", "15000 Gold", "$1", true}, EnumPurchaseFailureReason::UserCancelled);
    EXPECT_TRUE(Told("UserCancelled"));
    EXPECT_TRUE(logged(engine::LogLevel::Info,
                       "OnPurchaseFailed: FAIL. Product: 'gold15000', PurchaseFailureReason: UserCancelled"));
    // A failure may come without a product; the log then names it '(none)' instead of reading an
    // empty optional.
    store->Fail(std::nullopt, EnumPurchaseFailureReason::Unknown);
    EXPECT_TRUE(logged(engine::LogLevel::Info, "OnPurchaseFailed: FAIL. Product: '(none)', PurchaseFailureReason: Unknown"));
}

TEST_F(GoldShopTest, BuyingStartsOnlyAKnownProductOfAReadyService) {
    // No Init has run yet, so the purchase must stop before it reaches the service.
    iap->BuyGold15000();
    EXPECT_TRUE(logged(engine::LogLevel::Info, "BuyProductID FAIL. Not initialized."));
    iap->Init();
    store->Ready();
    // The service is ready, but this id was not among the six asked for, so FindProduct gives
    // nothing.
    iap->BuyProductID("gold1");
    EXPECT_TRUE(logged(engine::LogLevel::Info, "BuyProductID: FAIL. Not purchasing product"));
    iap->BuyGold1280000();
    EXPECT_TRUE(logged(engine::LogLevel::Info, "Purchasing product asychronously: 'gold1280000'"));
    // One entry shows that neither refused attempt above reached the store.
    EXPECT_EQ(store->started, std::vector<std::string>{"gold1280000"});
    EXPECT_EQ(iap->GetProductPriceFromStore("gold40000"), "$1 gold40000");
    // An unknown product gives an empty price and no error.
    EXPECT_EQ(iap->GetProductPriceFromStore("gold1"), "");
}

// The armory's gold tab over the same store.
class GoldTabTest : public ArmoryScreenTest {
protected:
    void SetUp() override {
        ArmoryScreenTest::SetUp();
        IAPManager::ResetForTests();
        IAPManager::SetPurchaseService(store);
        IAPManager::Set();
    }
    void TearDown() override {
        IAPManager::ResetForTests();
        ArmoryScreenTest::TearDown();
    }
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
};

TEST_F(GoldTabTest, TheCardsReadLoadingUntilTheServiceIsReadyThenShowGoldAndPrice) {
    engine::Entity* shop = runtime->instantiate("UI/ArmoryShop");
    ASSERT_NE(shop, nullptr);
    runtime->runFrames(1);
    EXPECT_EQ(store->initializations, 0) << "the service starts with the gold tab";
    shop->find("Tabs/Gold")->getComponent<engine::UIButton>()->submit();
    runtime->runFrames(1);
    EXPECT_EQ(store->initializations, 1) << "opening the gold tab starts the service";
    // The cards in the store's order, Card1 the first pack.
    auto card = [](EnumShopId pack) { return "Lists/Gold/Content/Card" + std::to_string(static_cast<int>(pack) + 1); };
    auto text = [&](EnumShopId pack, const std::string& path) {
        return shop->find(card(pack) + "/" + path)->getComponent<engine::UIText>()->text;
    };
    auto button = [&](EnumShopId pack) { return shop->find(card(pack) + "/BuyButton")->getComponent<engine::UIButton>(); };
    for (EnumShopId pack : EnumShopIdValues) {
        SCOPED_TRACE(ToString(pack));
        EXPECT_EQ(text(pack, "Gold"), "loading");
        EXPECT_EQ(text(pack, "BuyButton/Cost"), "loading");
        // Without a product there is nothing to buy, so the button must stay off until the price
        // is known.
        EXPECT_FALSE(button(pack)->interactable);
    }

    // The cards are already on screen when the service answers; they have to change without the
    // tab being opened again.
    store->Ready();
    runtime->runFrames(1);
    for (EnumShopId pack : EnumShopIdValues) {
        SCOPED_TRACE(ToString(pack));
        EXPECT_EQ(text(pack, "Gold"), std::to_string(IAPManager::GoldOf(pack)));
        EXPECT_EQ(text(pack, "BuyButton/Cost"), "$1 " + IAPManager::ProductId(pack));
        EXPECT_TRUE(button(pack)->interactable);
    }

    // Drops the sound of opening the tab, so the single click expected below belongs to the buy
    // button.
    feedback.clear();
    button(EnumShopId::Gold240000)->submit();
    EXPECT_EQ(feedback.soundTexts(), std::vector<std::string>{"sfx SfxClick"});
    // Buying only starts the request at the store; gold comes later, when the purchase is
    // delivered.
    EXPECT_EQ(store->started, std::vector<std::string>{"gold240000"});
}

}  // namespace
