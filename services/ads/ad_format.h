#pragma once
#include <string>
#include <vector>

namespace services {

enum class AdFormat { Rewarded, Interstitial };

/// "rewarded" or "interstitial".
const char* ToString(AdFormat format);

/// One advert unit as the publisher set it up: adverts are asked for by unit.
struct AdUnit {
    std::string id;
    AdFormat format = AdFormat::Rewarded;
};

/// An app known to the network, with its units.
struct AdApp {
    std::string id;
    std::vector<AdUnit> units;
};

}  // namespace services
