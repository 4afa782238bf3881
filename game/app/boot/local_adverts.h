#pragma once
#include <string>

// The advert outcomes of --ads-outcome.
inline constexpr const char* AdsOutcomeWatch = "watch";  // every advert is watched to the end
inline constexpr const char* AdsOutcomeSkip = "skip";    // every rewarded advert is skipped
inline constexpr const char* AdsOutcomeFail = "fail";    // adverts load, every show fails
inline constexpr const char* AdsOutcomeNone = "none";    // no advert ever loads

// Plugs the advert network of this process in as AdsManager's service, with the game's two
// sets of identifiers as the apps it knows. `outcome` (one of the above) decides what happens
// to the adverts; empty: a person watches them in the window, and headless runs have none. In
// headless runs the loads answer sooner and the countdowns are short.
void UseLocalAdverts(const std::string& outcome, bool headless);
