#pragma once
#include <string>

// What a stage screen shows on its widgets, kept as plain values: the components set these,
// and the drawn widgets (or a test) read them.

struct TextWidget {
    std::string text;
};

struct ButtonWidget {
    bool interactable = true;
};

struct ImageWidget {
    std::string sprite;
    bool visible = true;
};
