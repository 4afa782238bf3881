#pragma once
#include <string>

// The store outcomes of --store-outcome: the store's confirmation window answered at once.
inline constexpr const char* StoreOutcomeApprove = "approve";  // Buy, paid
inline constexpr const char* StoreOutcomeCancel = "cancel";    // Cancel
inline constexpr const char* StoreOutcomeDecline = "decline";  // Buy, with a card the store declines

// Plugs the local store in as the purchase service. `storeUrl` empty: the store at the default
// address, started inside this process when none answers there (its ledger in the user's data
// home, shared with a standalone quillfire-store); else the store at that address, as it is.
// `outcome` empty: a person answers the confirmation window. False (logged) for an address that
// is not http://HOST:PORT.
bool UseLocalStore(const std::string& storeUrl, const std::string& outcome);

// At the end of a run: the purchase service's last calls made, then the store started inside
// this process, if any, stopped.
void FinishLocalStore();
