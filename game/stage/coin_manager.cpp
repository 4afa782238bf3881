/*
 * Keeps the coin count and its display in step by sending additions and resets through SetCoin;
 * without a live counter the count still changes.
 */
#include "game/stage/coin_manager.h"

#include "game/stage/saturating_int.h"

engine::Ref<ICoinComponent> CoinManager::_coinComponent;
int CoinManager::_coinValue = 0;

void CoinManager::SetCoinComponent(engine::Ref<ICoinComponent> coinComponent) {
    // Stored before the reset, so the 0 reaches the new counter.
    _coinComponent = coinComponent;
    ResetCoin();
}

void CoinManager::AddCoin() { SetCoin(SaturatingAdd(_coinValue, 1)); }

void CoinManager::SetCoin(int coinValue) {
    _coinValue = coinValue;
    if (ICoinComponent* counter = _coinComponent.get()) counter->SetCoin(_coinValue);
}

void CoinManager::ResetCoin() { SetCoin(0); }

int CoinManager::GetCoin() { return _coinValue; }

void CoinManager::ResetForTests() {
    _coinComponent.reset();
    _coinValue = 0;
}
