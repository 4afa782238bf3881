#pragma once
#include <functional>

// The tutorial's hint on the world map, pointing at the first stage while the tutorial is
// pending. The tutorial registers how the hint is shown and hidden; until it has, the map
// shows none.
class WorldSelectHint {
public:
    using Step = std::function<void(bool shown)>;

    static void SetStep(Step step);
    static void Show();
    static void Hide();
};
