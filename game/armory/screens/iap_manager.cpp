/*
 * Sells gold packs through a purchase service and credits them on delivery. Init registers the
 * products and starts the service, which answers through OnInitialized or OnInitializeFailed.
 * BuyProductID then asks the store controller for a purchase, and the outcome arrives in
 * ProcessPurchase or OnPurchaseFailed, both of which clear the loading indicator. Crediting relies
 * on the transaction ids kept in the player data, so that a repeated delivery adds no gold. Set
 * and SetPurchaseService must come before Init for the service to start.
 */
#include "game/armory/screens/iap_manager.h"

#include <array>

#include "engine/platform/log.h"
#include "game/app/game_manager.h"
#include "game/app/loading_manager.h"
#include "game/app/popup_manager.h"
#include "game/app/sound_manager.h"
#include "game/persistence/credited_purchase_models.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/stage/gold_manager.h"

namespace {

struct Pack {
    const char* name;
    const char* productId;
    int gold;
};
// Rows must stay in EnumShopId order, since PackOf uses the enumerator's value as the index and
// ProcessPurchase turns a row's position back into one: the row at index 1 is the 40000 pack.
// Reordering only one side would pair a pack with the wrong gold.
constexpr std::array<Pack, 6> kPacks = {{{"Gold15000", "gold15000", 15000},
                                         {"Gold40000", "gold40000", 40000},
                                         {"Gold100000", "gold100000", 100000},
                                         {"Gold240000", "gold240000", 240000},
                                         {"Gold560000", "gold560000", 560000},
                                         {"Gold1280000", "gold1280000", 1280000}}};

const Pack& PackOf(EnumShopId id) { return kPacks[static_cast<std::size_t>(id)]; }

std::shared_ptr<IAPManager>& instanceSlot() {
    static std::shared_ptr<IAPManager> instance;
    return instance;
}
std::shared_ptr<IPurchaseService>& serviceSlot() {
    static std::shared_ptr<IPurchaseService> service;
    return service;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

std::shared_ptr<IStoreController> IAPManager::m_StoreController;

const char* ToString(EnumShopId id) { return PackOf(id).name; }

std::string IAPManager::ProductId(EnumShopId pack) { return PackOf(pack).productId; }
int IAPManager::GoldOf(EnumShopId pack) { return PackOf(pack).gold; }
std::string IAPManager::PurchaseMessage(EnumShopId pack) {
    return "Successfully Purchased " + std::to_string(GoldOf(pack)) + " Gold";
}

void IAPManager::Set() {
    // Created as a shared_ptr because InitializePurchasing calls weak_from_this, which gives an
    // empty pointer for an object no shared_ptr owns.
    if (!instanceSlot()) instanceSlot() = std::make_shared<IAPManager>();
}

std::shared_ptr<IAPManager> IAPManager::Instance() { return instanceSlot(); }

void IAPManager::SetPurchaseService(std::shared_ptr<IPurchaseService> service) { serviceSlot() = std::move(service); }

void IAPManager::Init() {
    if (!m_StoreController) InitializePurchasing();
}

void IAPManager::InitializePurchasing() {
    if (IsInitialized()) return;
    if (_initializing) {
        engine::Log::info("The purchase service is already starting");
        return;
    }
    if (!serviceSlot()) {
        engine::Log::info("No in-app purchase service in this run");
        return;
    }
    std::vector<ProductDefinition> products;
    // Consumable products can be bought repeatedly, as gold packs need to be.
    for (const std::string* id : {&Gold15000, &Gold40000, &Gold100000, &Gold240000, &Gold560000, &Gold1280000}) {
        products.push_back({*id, EnumProductType::Consumable});
    }
    // Set before the call, so that if the service answers during Initialize, the callback's reset
    // is not overwritten afterwards, which would block later starts.
    _initializing = true;
    serviceSlot()->Initialize(products, weak_from_this());
}

bool IAPManager::IsInitialized() const { return m_StoreController != nullptr; }

void IAPManager::OnInitialized(std::shared_ptr<IStoreController> controller) {
    engine::Log::info("OnInitialized: PASS");
    _initializing = false;
    m_StoreController = std::move(controller);
}

void IAPManager::OnInitializeFailed(EnumInitializationFailureReason reason) {
    // Lowering the flag lets a later Init try again.
    _initializing = false;
    engine::Log::info(std::string("OnInitializeFailed InitializationFailureReason:") + ToString(reason));
}

void IAPManager::BuyGold15000() { BuyProductID(Gold15000); }
void IAPManager::BuyGold40000() { BuyProductID(Gold40000); }
void IAPManager::BuyGold100000() { BuyProductID(Gold100000); }
void IAPManager::BuyGold240000() { BuyProductID(Gold240000); }
void IAPManager::BuyGold560000() { BuyProductID(Gold560000); }
void IAPManager::BuyGold1280000() { BuyProductID(Gold1280000); }

void IAPManager::Buy(EnumShopId pack) {
    switch (pack) {
        case EnumShopId::Gold15000: BuyGold15000(); break;
        case EnumShopId::Gold40000: BuyGold40000(); break;
        case EnumShopId::Gold100000: BuyGold100000(); break;
        case EnumShopId::Gold240000: BuyGold240000(); break;
        case EnumShopId::Gold560000: BuyGold560000(); break;
        case EnumShopId::Gold1280000: BuyGold1280000(); break;
    }
}

void IAPManager::BuyProductID(const std::string& productId) {
    // After InitiatePurchase the indicator stays up until ProcessPurchase or OnPurchaseFailed
    // clears it; the early returns clear it themselves because they start no purchase.
    LoadingManager::ShowLoadingPop();
    if (!IsInitialized()) {
        engine::Log::info("BuyProductID FAIL. Not initialized.");
        LoadingManager::ClearLoading();
        return;
    }
    const std::optional<StoreProduct> product = m_StoreController->FindProduct(productId);
    if (!product || !product->availableToPurchase) {
        engine::Log::info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        LoadingManager::ClearLoading();
        return;
    }
    engine::Log::info("Purchasing product asychronously: " + Quoted(product->id));
    m_StoreController->InitiatePurchase(*product);
}

std::string IAPManager::GetProductPriceFromStore(const std::string& id) const {
    if (!m_StoreController) return "";
    const std::optional<StoreProduct> product = m_StoreController->FindProduct(id);
    return product ? product->localizedPriceString : "";
}

EnumPurchaseProcessingResult IAPManager::ProcessPurchase(const PurchasedProduct& purchase) {
    LoadingManager::ClearLoading();
    CreditedPurchaseListModel credited =
        CreditedPurchaseListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::CreditedPurchaseIds));
    // This check comes before any gold is added, so a transaction already on the list reaches
    // neither AddGold nor the success popup.
    if (credited.Contains(purchase.transactionId)) {
        engine::Log::info("ProcessPurchase: " + Quoted(purchase.transactionId) + " of " + Quoted(purchase.productId) +
                          " was credited before");
        // Completed only once the save holds it: a save that failed since may not.
        return SaveLoadDataManager::LastWriteError() ? EnumPurchaseProcessingResult::Pending
                                                     : EnumPurchaseProcessingResult::Complete;
    }
    const Pack* bought = nullptr;
    for (const Pack& pack : kPacks) {
        if (purchase.productId == pack.productId) {
            bought = &pack;
            break;
        }
    }
    if (!bought) {
        engine::Log::info("ProcessPurchase: FAIL. Unrecognized product: " + Quoted(purchase.productId));
        PopUpManager::ShowPopUpOk(nullptr, "Unrecognized product " + purchase.productId, true);
        // Answered as complete so that the store does not keep delivering it; no gold is added and
        // the id is not recorded.
        return EnumPurchaseProcessingResult::Complete;
    }
    engine::Log::info("ProcessPurchase: PASS. Product: " + Quoted(purchase.productId));
    GameManager::SetIsUpdateGoldWithAnimation(true);
    // The id joins the list before AddGold is called, because that call takes the gold and the
    // updated list together; saving them apart could leave gold without its id, and a redelivery
    // would add it twice.
    credited.Add(purchase.transactionId);
    const bool saved = GoldManager::AddGold(bought->gold, {{EnumPlayerDetails::CreditedPurchaseIds, credited.ToJson()}});
    SoundManager::PlaySfx(EnumSound::SfxGainCoin);
    // The row's distance from the start of the table is its enum value: the gold100000 row gives 2
    // and the text "Successfully Purchased 100000 Gold".
    PopUpManager::ShowPopUpOk(nullptr, PurchaseMessage(static_cast<EnumShopId>(bought - kPacks.data())), true);
    if (!saved) {
        engine::Log::warning("ProcessPurchase: the save holding " + Quoted(purchase.transactionId) +
                             " could not be written; the store keeps the purchase until it can");
        // Pending leaves the purchase open for another delivery; if the player data then holds the
        // id, the check above answers without adding gold.
        return EnumPurchaseProcessingResult::Pending;
    }
    return EnumPurchaseProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(const std::optional<StoreProduct>& product, EnumPurchaseFailureReason reason) {
    LoadingManager::ClearLoading();
    PopUpManager::ShowPopUpOk(nullptr, ToString(reason), true);
    engine::Log::info("OnPurchaseFailed: FAIL. Product: " + Quoted(product ? product->id : std::string("(none)")) +
                      ", PurchaseFailureReason: " + ToString(reason));
}

void IAPManager::ResetForTests() {
    // The _initializing flag lives in the instance, so the next Set starts with it false; the
    // controller is static and has to be dropped separately.
    instanceSlot().reset();
    serviceSlot().reset();
    m_StoreController.reset();
}
