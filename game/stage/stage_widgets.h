#pragma once
#include <string>

namespace engine {
class Entity;
}

// What a stage screen shows on its widgets, kept as plain values: the components set these,
// and the drawn widgets (or a test) read them. A value with a `path` also names the drawn
// widget it stands for (below the component's entity, else from the scene root); Draw copies
// the value onto that widget, and does nothing for an empty path.

struct TextWidget {
    std::string text;
    std::string path;
};

struct ButtonWidget {
    bool interactable = true;
    std::string path;
};

struct ImageWidget {
    std::string sprite;
    bool visible = true;
    std::string path;
};

// Each logs the path it cannot find (or the sprite that is not "atlas:sprite") and draws nothing.
void Draw(engine::Entity& owner, const TextWidget& widget);
void Draw(engine::Entity& owner, const ButtonWidget& widget);
void Draw(engine::Entity& owner, const ImageWidget& widget);
