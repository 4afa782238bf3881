#pragma once
#include "engine/core/component.h"

namespace engine {

// The root of a UI tree drawn over the world. Canvases draw in ascending sort order;
// a higher canvas is above and gets pointers first.
class UICanvas : public Component {
public:
    int sortOrder = 0;

    void read(FieldReader& reader) override;
    void onEnable() override;
    void onDisable() override;
    std::uint64_t enableSequence() const { return sequence_; }

private:
    std::uint64_t sequence_ = 0;
};

}  // namespace engine
