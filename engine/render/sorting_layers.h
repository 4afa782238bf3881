#pragma once
#include <string>
#include <vector>

namespace engine {

// The named drawing layers, back to front. World drawables sort by layer, then by their
// order in the layer, then by when they were enabled.
class SortingLayers {
public:
    static const std::vector<std::string>& names();
    static void setNames(std::vector<std::string> names);
    // Position of the layer; an unknown name is reported once and sorts as "Default".
    static int index(const std::string& name);
    static bool has(const std::string& name);
    static void reset();
};

}  // namespace engine
