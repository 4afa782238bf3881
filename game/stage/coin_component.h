#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/stage/coin_manager.h"

// The stage's coin counter: the coins picked up as a plain number.
class CoinComponent : public engine::Component, public ICoinComponent {
public:
    // Entity path from this entity to the text ("" is this entity).
    std::string coinText = "CoinText";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    void SetCoin(int coinValue) override;
};
