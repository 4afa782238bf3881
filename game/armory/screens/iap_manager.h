#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/online/purchase_service.h"
#include "game/armory/screens/enum_shop_id.h"

// The gold shop's purchases: the six gold packs sold through the in-app purchase service, each
// adding its gold when it is delivered. One instance listens to the service for the whole run.
//
// A delivered purchase is credited by its transaction id: the gold and the id go into the save
// in one write, and only then is the purchase answered "complete"; a purchase delivered again
// with an id already credited (the game ended between the two) is completed without gold.
class IAPManager : public IStoreListener, public std::enable_shared_from_this<IAPManager> {
public:
    // The store's product identifiers.
    const std::string Gold15000 = "gold15000";
    const std::string Gold40000 = "gold40000";
    const std::string Gold100000 = "gold100000";
    const std::string Gold240000 = "gold240000";
    const std::string Gold560000 = "gold560000";
    const std::string Gold1280000 = "gold1280000";

    // The pack's product identifier ("gold15000"), gold ("15000" on its card) and message.
    static std::string ProductId(EnumShopId pack);
    static int GoldOf(EnumShopId pack);
    static std::string PurchaseMessage(EnumShopId pack);

    // Makes the one instance unless there is one.
    static void Set();
    static std::shared_ptr<IAPManager> Instance();
    // The purchase service Init starts (the game's store, set at boot); none: Init does nothing.
    static void SetPurchaseService(std::shared_ptr<IPurchaseService> service);

    // Start-up and each opening of the gold tab: starts the service while it is not ready and
    // no start is already under way.
    void Init();
    void InitializePurchasing();
    bool IsInitialized() const;

    void BuyGold15000();
    void BuyGold40000();
    void BuyGold100000();
    void BuyGold240000();
    void BuyGold560000();
    void BuyGold1280000();
    void Buy(EnumShopId pack);
    // Shows the busy indicator and starts the purchase; a purchase that cannot start is logged
    // and the indicator cleared.
    void BuyProductID(const std::string& productId);
    // The store's price text for the product; empty before the service is ready or for a
    // product it does not list.
    std::string GetProductPriceFromStore(const std::string& id) const;

    void OnInitializeFailed(EnumInitializationFailureReason reason) override;
    EnumPurchaseProcessingResult ProcessPurchase(const PurchasedProduct& purchase) override;
    void OnPurchaseFailed(const std::optional<StoreProduct>& product, EnumPurchaseFailureReason reason) override;
    void OnInitialized(std::shared_ptr<IStoreController> controller) override;

    // Forgets the instance, the service and the controller.
    static void ResetForTests();

private:
    static std::shared_ptr<IStoreController> m_StoreController;
    bool _initializing = false;
};
