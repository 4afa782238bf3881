#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

// Who answers the store's confirmation window: a person, or (headless runs) Buy or Cancel at
// once.
enum class EnumStoreWindowChoice { Person, Buy, Cancel };

// The store's own confirmation window, shown above everything while a purchase waits for the
// buyer: the product, its price, "Buy" and "Cancel". Made from its template on the first
// purchase and then kept, hidden, across scene loads. One question at a time.
//
// Scene fields name entities by path below this one.
class StoreWindowComponent : public engine::Component {
public:
    static constexpr const char* Template = "UI/StoreWindow";
    // The name of the window's root entity ("Store/Window/BuyButton").
    static constexpr const char* EntityName = "Store";

    std::string window = "Window";
    std::string titleText = "Window/Product";
    std::string priceText = "Window/Price";
    std::string buyButton = "Window/BuyButton";
    std::string cancelButton = "Window/CancelButton";

    // Main thread. Asks the buyer; `answer(true)` for Buy, `answer(false)` for Cancel, once.
    // False (logged, nothing asked) when the window's template cannot be made.
    static bool Ask(const std::string& product, const std::string& price, std::function<void(bool buy)> answer);
    static void SetChoice(EnumStoreWindowChoice choice);
    static StoreWindowComponent* Instance();

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onUpdate() override;

    bool IsAsking() const { return static_cast<bool>(_answer); }
    void OnClickBuyButton();
    void OnClickCancelButton();

private:
    void Show(const std::string& product, const std::string& price, std::function<void(bool)> answer);
    void Finish(bool buy);

    std::function<void(bool)> _answer;
};
