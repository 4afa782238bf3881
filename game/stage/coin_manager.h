#pragma once
#include "engine/core/object.h"

// The stage's coin counter: told the coins picked up so far.
class ICoinComponent {
public:
    virtual ~ICoinComponent() = default;
    virtual void SetCoin(int coinValue) = 0;
};

// The coins picked up in the stage being played and the counter that shows them.
class CoinManager {
public:
    // Registers the counter (held weakly) and starts the count again from 0, shown at once.
    static void SetCoinComponent(engine::Ref<ICoinComponent> coinComponent);

    // +1 coin, shown.
    static void AddCoin();
    // Sets the count and shows it.
    static void SetCoin(int coinValue);
    // Back to 0, shown.
    static void ResetCoin();
    static int GetCoin();

    static void ResetForTests();

private:
    static engine::Ref<ICoinComponent> _coinComponent;
    static int _coinValue;
};
