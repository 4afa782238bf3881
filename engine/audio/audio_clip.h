#pragma once
#include <memory>
#include <string>

namespace engine {

// A sound file, loaded once and shared by every source that plays it.
struct AudioClip {
    std::string name;
    std::string path;  // full file path
    float duration = 0.0f;  // seconds

    // Decoded sound of the backend that prepared it (none for the silent backend).
    mutable std::shared_ptr<void> data;
    mutable unsigned preparedFor = 0;  // the backend generation `data` belongs to
};

}  // namespace engine
