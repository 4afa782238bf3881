#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/rect.h"

union SDL_Event;

namespace engine {

class DrawContext;
class UIButton;
class UICanvas;
class UITextField;
class UIWidget;
struct Letterbox;

// Draws the UI canvases and routes pointers, the wheel, typed text and focus keys to
// their widgets. Pointers come in canvas units (origin bottom-left, y up); each pointer
// (the mouse or one finger) is followed from press to release on its own.
class UISystem {
public:
    static constexpr std::int64_t kMousePointer = -1;
    // How far (canvas units) a press inside a scroll view moves before it becomes a drag.
    static constexpr float kDragThreshold = 12.0f;

    enum class Navigation { Up, Down, Left, Right, Next, Previous };

    // One place where a pointer can land, bottom to top.
    struct Hit {
        Ref<UIWidget> widget;
        Rect area;
        bool interactable = true;
    };

    static void addCanvas(UICanvas* canvas);
    static void removeCanvas(UICanvas* canvas);
    static void draw(DrawContext& context);

    static std::vector<Hit> hitList();
    // The topmost widget that takes pointers at the point (interactable or not), or nullptr.
    static UIWidget* hitTest(Vec2 canvasPoint);
    static bool isPointerOverUI(Vec2 canvasPoint) { return hitTest(canvasPoint) != nullptr; }

    // Returns true when the UI took the press (a widget lies under it).
    static bool pointerDown(std::int64_t pointer, Vec2 canvasPoint);
    static void pointerMove(std::int64_t pointer, Vec2 canvasPoint);
    static void pointerUp(std::int64_t pointer, Vec2 canvasPoint);
    // Ends every press without clicks (focus lost, scene change).
    static void cancelPointers();
    static bool isPointerDown(std::int64_t pointer);
    // Wheel notches (positive: towards the top) over the point; true when a scroll view took them.
    static bool scroll(Vec2 canvasPoint, float notches);

    // Keyboard and gamepad focus among the buttons that can be reached (not covered).
    static void navigate(Navigation direction);
    // Presses the focused button; false when nothing has focus.
    static bool submit();
    static UIButton* focused();
    static void setFocus(UIButton* button);
    static void setNavigationEnabled(bool enabled);
    static bool navigationEnabled();

    static UITextField* editing();
    static void beginEditing(UITextField* field);
    static void endEditing();
    static void textInput(const std::string& utf8);

    // Feeds one device event; window coordinates are mapped through the letterbox (window
    // points) and finger positions through `windowSize`. True when the UI used the event.
    static bool handleEvent(const SDL_Event& event, const Letterbox& letterbox, Vec2 windowSize);

    // Forgets pointers, focus and editing (tests, scene changes).
    static void reset();
};

}  // namespace engine
