/*
 * Draws the UI and routes input to it. Drawing and hit collection walk the entity trees in the
 * same order, so the last hit containing a point is the topmost widget there. handleEvent converts
 * SDL input to canvas points or navigation steps; a press is stored under its pointer id, and
 * later moves and the release go to the widget that took it, unless a scroll drag takes over.
 * Focus, text editing and held pointers share one static state, and handlers may call back into
 * it, so entries are removed before handlers for a release, cancel or end of editing run.
 */
#include "engine/ui/ui_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/entity.h"
#include "engine/render/draw_context.h"
#include "engine/render/letterbox.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_choice_list.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text_field.h"
#include "engine/ui/ui_widget.h"

namespace engine {
namespace {
// One held pointer. `pressed` stays empty when the target was not interactable, yet the entry
// still exists, so the pointer counts as held by the UI. Once `dragging` is set, `pressed` has
// been cleared and moves go to `scroll`.
struct PointerState {
    Ref<UIWidget> pressed;
    Ref<UIScrollView> scroll;
    Vec2 start;
    bool dragging = false;
};

struct State {
    // Raw pointers that are dereferenced on every walk, so a canvas must be removed before it is
    // destroyed.
    std::vector<UICanvas*> canvases;
    // Keyed by pointer id, so several fingers and the mouse can be held at the same time.
    std::map<std::int64_t, PointerState> pointers;
    Ref<UIButton> focused;
    Ref<UITextField> editing;
    bool navigationEnabled = true;
    Vec2 lastMouse;
};
State& state() {
    static State s;
    return s;
}

// Lists the active canvases from bottom to top: lower sortOrder first, ties by lower
// enableSequence. Inactive ones stay registered and are filtered out here.
std::vector<UICanvas*> canvasesInOrder() {
    std::vector<UICanvas*> list;
    for (UICanvas* c : state().canvases) {
        if (c->isActiveAndEnabled()) list.push_back(c);
    }
    std::stable_sort(list.begin(), list.end(), [](const UICanvas* a, const UICanvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->enableSequence() < b->enableSequence();
    });
    return list;
}

UILayout layoutFor(const Entity& e, const UILayout& parent, bool root) {
    return root ? canvasLayout() : childLayout(e, parent);
}

// A disabled group counts as no group, so its subtree behaves as if the component were absent.
const UIGroup* groupOf(const Entity& e) {
    const UIGroup* g = e.getComponent<UIGroup>();
    return g && g->enabled() ? g : nullptr;
}

UIScrollView* scrollViewOf(const Entity& e) {
    UIScrollView* s = e.getComponent<UIScrollView>();
    return s && s->enabled() ? s : nullptr;
}

// An open part set aside during a walk, so that it lands above the rest of its canvas. Drawing
// uses `alpha` and hit collection uses `interactable`; each walk fills the other with a constant.
struct Overlay {
    UIWidget* widget;
    Rect rect;
    float alpha;
    bool interactable;
};

// Draws an entity's own widgets, then its children over them. An inactive, collapsed or fully
// transparent entity ends the walk for its whole subtree. Group opacity multiplies on the way
// down: 0.5 inside 0.5 leaves 0.25.
void drawEntity(Entity& e, const UILayout& parent, float alpha, bool root, DrawContext& context,
                std::vector<Overlay>& overlays) {
    if (!e.activeInHierarchy()) return;
    const UILayout layout = layoutFor(e, parent, root);
    if (layout.collapsed()) return;
    const Rect rect = layout.placed();
    if (const UIGroup* g = groupOf(e)) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    UIScrollView* scroll = scrollViewOf(e);
    // Must come before the children are walked, because it sets the content position their layouts
    // are computed from.
    if (scroll) scroll->syncContent();
    for (const auto& c : e.components()) {
        auto* w = dynamic_cast<UIWidget*>(c.get());
        if (!w || !w->enabled()) continue;
        w->drawWidget(context, rect, alpha);
        if (w->hasOverlay()) overlays.push_back({w, rect, alpha, true});
    }
    // Pushed after the entity's own widgets, so it clips the children alone. Overlays are drawn
    // once the walk is over and may reach outside the viewport.
    if (scroll) context.pushClip(rect);
    for (const auto& child : e.children()) drawEntity(*child, layout, alpha, false, context, overlays);
    if (scroll) context.popClip();
}

// Follows the order of drawEntity, which topHit relies on. Interactability narrows on the way
// down: once a group switches it off, no group below can switch it on again. Opacity plays no part
// here.
void collectEntity(Entity& e, const UILayout& parent, bool interactable, bool root, const std::optional<Rect>& clip,
                   std::vector<UISystem::Hit>& out, std::vector<Overlay>& overlays) {
    if (!e.activeInHierarchy()) return;
    const UILayout layout = layoutFor(e, parent, root);
    if (layout.collapsed()) return;
    const Rect rect = layout.placed();
    if (const UIGroup* g = groupOf(e)) {
        // Leaves before the children are visited, so a blocking group nested inside cannot bring
        // its part of the subtree back.
        if (!g->blocksTouches) return;
        interactable = interactable && g->interactable;
    }
    UIScrollView* scroll = scrollViewOf(e);
    if (scroll) scroll->syncContent();
    std::vector<UIWidget*> takers;
    // Collected in a first pass because an image may come before the button in the component list,
    // and the choice needs to know about both.
    bool hasNonImageTaker = false;
    for (const auto& c : e.components()) {
        auto* w = dynamic_cast<UIWidget*>(c.get());
        if (!w || !w->enabled()) continue;
        if (w->hasOverlay()) overlays.push_back({w, rect, 1.0f, interactable && w->interactableSelf()});
        if (!w->receivesPointer()) continue;
        takers.push_back(w);
        if (!dynamic_cast<UIImage*>(w)) hasNonImageTaker = true;
    }
    for (UIWidget* w : takers) {
        // An image is only a target by itself; the entity's button or field takes the press.
        if (hasNonImageTaker && dynamic_cast<UIImage*>(w)) continue;
        Rect area = w->hitArea(rect);
        if (clip) area = Rect::intersection(area, *clip);
        out.push_back({Ref<UIWidget>(w), area, interactable && w->interactableSelf()});
    }
    std::optional<Rect> childClip = clip;
    // Nested scroll views narrow the clip to the overlap of their viewports. The scroll view's own
    // area above uses just the outer clip.
    if (scroll) childClip = clip ? Rect::intersection(*clip, rect) : rect;
    for (const auto& child : e.children()) collectEntity(*child, layout, interactable, false, childClip, out, overlays);
}

const UISystem::Hit* topHit(const std::vector<UISystem::Hit>& hits, Vec2 p) {
    // Searched backwards, as later entries lie on top. Areas clipped to nothing are passed over.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (it->widget && it->area.width > 0.0f && it->area.height > 0.0f && it->area.contains(p)) return &*it;
    }
    return nullptr;
}

bool insideOf(const UIWidget* widget, Vec2 p) {
    // Rebuilt on each call, so the answer reflects the layout after any change made since the
    // press.
    const auto hits = UISystem::hitList();
    const UISystem::Hit* top = topHit(hits, p);
    return top && top->widget.get() == widget;
}

UIScrollView* enclosingScrollView(UIWidget* widget) {
    // Starts at the widget's own entity, so a scroll view finds itself. One that is disabled or
    // not interactable is passed over and an outer one can take the gesture.
    for (Entity* e = widget->entityPtr(); e; e = e->parent()) {
        if (UIScrollView* s = scrollViewOf(*e); s && s->interactableInHierarchy()) return s;
    }
    return nullptr;
}

}  // namespace

void UISystem::addCanvas(UICanvas* canvas) {
    auto& list = state().canvases;
    if (std::find(list.begin(), list.end(), canvas) == list.end()) list.push_back(canvas);
}

void UISystem::removeCanvas(UICanvas* canvas) { std::erase(state().canvases, canvas); }

void UISystem::draw(DrawContext& context) {
    for (UICanvas* canvas : canvasesInOrder()) {
        std::vector<Overlay> overlays;
        drawEntity(canvas->entity(), canvasLayout(), 1.0f, true, context, overlays);
        // Drawn per canvas, so an open list covers its own canvas but stays beneath canvases later
        // in the order.
        for (const auto& o : overlays) o.widget->drawOverlay(context, o.rect, o.alpha);
    }
}

std::vector<UISystem::Hit> UISystem::hitList() {
    std::vector<Hit> hits;
    for (UICanvas* canvas : canvasesInOrder()) {
        std::vector<Overlay> overlays;
        collectEntity(canvas->entity(), canvasLayout(), true, true, std::nullopt, hits, overlays);
        for (const auto& o : overlays) {
            // The open part covers the widget's own rectangle too, so both reach the widget.
            const Rect open = o.widget->overlayArea(o.rect);
            hits.push_back({Ref<UIWidget>(o.widget), o.widget->hitArea(o.rect), o.interactable});
            hits.push_back({Ref<UIWidget>(o.widget), open, o.interactable});
        }
    }
    return hits;
}

UIWidget* UISystem::hitTest(Vec2 p) {
    const auto hits = hitList();
    const Hit* top = topHit(hits, p);
    return top ? top->widget.get() : nullptr;
}

namespace {
void closeOpenListsExcept(const std::vector<UISystem::Hit>& hits, const UIWidget* keep) {
    for (const auto& h : hits) {
        UIWidget* w = h.widget.get();
        if (!w || w == keep || !w->hasOverlay()) continue;
        if (auto* list = dynamic_cast<UIChoiceList*>(w)) list->setOpen(false);
    }
}
}  // namespace

// Returns true when a widget lies under the point, even one that is not interactable: the press is
// then used up and does not pass through the UI.
bool UISystem::pointerDown(std::int64_t pointer, Vec2 p) {
    auto& s = state();
    const auto hits = hitList();
    const Hit* top = topHit(hits, p);
    UIWidget* target = top ? top->widget.get() : nullptr;
    // Runs before the empty-target return, so a press outside every widget also closes open lists
    // and ends editing.
    closeOpenListsExcept(hits, target);
    if (s.editing && s.editing.get() != target) endEditing();
    if (!target) return false;
    s.focused.reset();

    PointerState ps;
    ps.start = p;
    if (top->interactable) {
        ps.pressed = Ref<UIWidget>(target);
        target->pointerDown(UIPointerEvent{pointer, p, true});
    }
    if (UIScrollView* view = enclosingScrollView(target); view && top->interactable) {
        ps.scroll = Ref<UIScrollView>(view);
        // Records the starting offset now; the content stays put until pointerMove sees the
        // threshold crossed.
        view->beginDrag(p);
    }
    s.pointers[pointer] = ps;
    return true;
}

void UISystem::pointerMove(std::int64_t pointer, Vec2 p) {
    auto it = state().pointers.find(pointer);
    if (it == state().pointers.end()) return;
    PointerState& ps = it->second;
    // Just vertical travel counts, so moving sideways along a slider inside a scroll view does not
    // start a scroll. Crossing the threshold cancels the pressed widget, and the later release is
    // no longer delivered to it.
    if (ps.scroll && !ps.dragging && std::fabs(p.y - ps.start.y) > kDragThreshold) {
        ps.dragging = true;
        UIWidget* pressed = ps.pressed.get();
        if (pressed && pressed != static_cast<UIWidget*>(ps.scroll.get())) pressed->pointerCancel();
        ps.pressed.reset();
    }
    if (ps.dragging) {
        if (UIScrollView* view = ps.scroll.get()) view->dragTo(p);
        return;
    }
    if (UIWidget* pressed = ps.pressed.get()) pressed->pointerDrag(UIPointerEvent{pointer, p, insideOf(pressed, p)});
}

void UISystem::pointerUp(std::int64_t pointer, Vec2 p) {
    auto it = state().pointers.find(pointer);
    if (it == state().pointers.end()) return;
    // Copied and erased before the widget is told, so a handler that cancels pointers or asks
    // isPointerDown finds this one already released.
    const PointerState ps = it->second;
    state().pointers.erase(it);
    if (ps.dragging) return;
    // The release goes to the pressed widget even when it was hidden meanwhile, so
    // hold-to-act controls always hear it; only the click needs the pointer still on it.
    if (UIWidget* pressed = ps.pressed.get()) {
        const bool inside = pressed->isActiveAndEnabled() && insideOf(pressed, p);
        pressed->pointerUp(UIPointerEvent{pointer, p, inside});
    }
}

void UISystem::cancelPointers() {
    // Moved out first, so handlers can change the live map without disturbing this loop. The clear
    // is needed because a moved-from map has no guaranteed contents.
    auto pointers = std::move(state().pointers);
    state().pointers.clear();
    for (auto& [_, ps] : pointers) {
        if (UIWidget* pressed = ps.pressed.get()) pressed->pointerCancel();
    }
}

bool UISystem::isPointerDown(std::int64_t pointer) { return state().pointers.count(pointer) > 0; }

bool UISystem::scroll(Vec2 p, float notches) {
    UIWidget* target = hitTest(p);
    if (!target) return false;
    UIScrollView* view = enclosingScrollView(target);
    if (!view) return false;
    // The wheel event counts as used even when the content is already at its end and does not
    // move.
    view->scrolled(notches);
    return true;
}

namespace {
// Buttons focus can reach: interactable, navigable, and not covered at their centre.
std::vector<UIButton*> reachableButtons() {
    const auto hits = UISystem::hitList();
    std::vector<UIButton*> out;
    for (const auto& h : hits) {
        auto* b = dynamic_cast<UIButton*>(h.widget.get());
        if (!b || !b->navigable || !h.interactable) continue;
        // This also drops buttons scrolled out of view, since their clipped area no longer
        // contains their centre.
        const UISystem::Hit* top = topHit(hits, b->rect().center());
        if (top && top->widget.get() == b && std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
    }
    // Reading order: top to bottom, then left to right.
    std::stable_sort(out.begin(), out.end(), [](UIButton* a, UIButton* b) {
        const Vec2 ca = a->rect().center(), cb = b->rect().center();
        return std::fabs(ca.y - cb.y) > 1.0f ? ca.y > cb.y : ca.x < cb.x;
    });
    return out;
}
}  // namespace

// Next and Previous step through the reading order and wrap around; the four directions search by
// position and do not wrap. When nothing reachable has focus, Previous starts at the last button
// and other directions at the first.
void UISystem::navigate(Navigation direction) {
    auto& s = state();
    if (!s.navigationEnabled) return;
    const auto buttons = reachableButtons();
    if (buttons.empty()) {
        s.focused.reset();
        return;
    }
    UIButton* current = s.focused.get();
    auto at = std::find(buttons.begin(), buttons.end(), current);
    if (!current || at == buttons.end()) {
        s.focused = Ref<UIButton>(direction == Navigation::Previous ? buttons.back() : buttons.front());
        return;
    }
    const std::size_t index = static_cast<std::size_t>(at - buttons.begin());
    if (direction == Navigation::Next) {
        s.focused = Ref<UIButton>(buttons[(index + 1) % buttons.size()]);
        return;
    }
    if (direction == Navigation::Previous) {
        // The size is added before subtracting because the index is unsigned: with 4 buttons,
        // index 0 gives (0 + 4 - 1) % 4 = 3.
        s.focused = Ref<UIButton>(buttons[(index + buttons.size() - 1) % buttons.size()]);
        return;
    }
    const Vec2 axis = direction == Navigation::Up     ? Vec2{0, 1}
                      : direction == Navigation::Down ? Vec2{0, -1}
                      : direction == Navigation::Left ? Vec2{-1, 0}
                                                      : Vec2{1, 0};
    const Vec2 from = current->rect().center();
    UIButton* best = nullptr;
    float bestScore = 0.0f;
    for (UIButton* b : buttons) {
        if (b == current) continue;
        const Vec2 d = b->rect().center() - from;
        const float along = dot(d, axis);
        // Skips buttons behind the current one or level with it along the axis.
        if (along <= 1.0f) continue;
        const float across = std::fabs(d.x * axis.y - d.y * axis.x);
        // Sideways distance costs double, which favours buttons straight ahead. Going right, one
        // at (100, 0) scores 100 and beats a nearer one at (60, 30), which scores 60 + 2 * 30 =
        // 120.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) best = b, bestScore = score;
    }
    if (best) s.focused = Ref<UIButton>(best);
}

bool UISystem::submit() {
    UIButton* b = state().focused.get();
    if (!b || !b->isActiveAndEnabled()) return false;
    b->submit();
    return true;
}

UIButton* UISystem::focused() { return state().focused.get(); }
void UISystem::setFocus(UIButton* button) { state().focused = Ref<UIButton>(button); }
void UISystem::setNavigationEnabled(bool enabled) {
    state().navigationEnabled = enabled;
    if (!enabled) state().focused.reset();
}
bool UISystem::navigationEnabled() { return state().navigationEnabled; }

UITextField* UISystem::editing() { return state().editing.get(); }

void UISystem::beginEditing(UITextField* field) {
    if (state().editing.get() == field) return;
    // Finishes the previous field first, so its onEndEdit runs before the new field takes over. A
    // null field therefore just ends editing.
    endEditing();
    state().editing = Ref<UITextField>(field);
    if (field && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void UISystem::endEditing() {
    UITextField* field = state().editing.get();
    // Cleared before the callback, so onEndEdit can begin editing another field without this call
    // undoing it.
    state().editing.reset();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    if (field && field->onEndEdit) {
        // A copy, so the callback's argument stays intact if it changes the field's text.
        const std::string text = field->text;
        field->onEndEdit(text);
    }
}

void UISystem::textInput(const std::string& utf8) {
    if (UITextField* field = state().editing.get()) field->insertText(utf8);
}

// Returns true when the UI used the event, leaving the rest to the caller.
bool UISystem::handleEvent(const SDL_Event& e, const Letterbox& letterbox, Vec2 windowSize) {
    auto& s = state();
    // SDL gives finger positions as fractions of the window: 0.5 in a window 1920 wide is pixel
    // 960, which the letterbox then maps to the canvas.
    auto fingerPoint = [&](float x, float y) { return letterbox.windowToCanvas({x * windowSize.x, y * windowSize.y}); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report touches as mouse events under this id; skipping them keeps one
            // tap from being handled twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            s.lastMouse = letterbox.windowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            return pointerDown(kMousePointer, s.lastMouse);
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            // Kept for the wheel, whose handling below scrolls whatever lies under the last known
            // mouse position.
            s.lastMouse = letterbox.windowToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            pointerMove(kMousePointer, s.lastMouse);
            return isPointerDown(kMousePointer);
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            s.lastMouse = letterbox.windowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            // A press that began outside the UI is also released outside it, even if the mouse is
            // now over a widget.
            if (!isPointerDown(kMousePointer)) return false;
            pointerUp(kMousePointer, s.lastMouse);
            return true;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            return scroll(s.lastMouse, e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
        case SDL_FINGERDOWN:
            return pointerDown(static_cast<std::int64_t>(e.tfinger.fingerId), fingerPoint(e.tfinger.x, e.tfinger.y));
        case SDL_FINGERMOTION:
            pointerMove(static_cast<std::int64_t>(e.tfinger.fingerId), fingerPoint(e.tfinger.x, e.tfinger.y));
            return isPointerDown(static_cast<std::int64_t>(e.tfinger.fingerId));
        case SDL_FINGERUP: {
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (!isPointerDown(id)) return false;
            pointerUp(id, fingerPoint(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_TEXTINPUT:
            if (!s.editing) return false;
            textInput(e.text.text);
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            if (UITextField* field = s.editing.get()) {
                if (key == SDLK_BACKSPACE) field->backspace();
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) endEditing();
                // Every key press is used up while a field is being edited, so typing neither
                // moves focus nor reaches the caller.
                return true;
            }
            if (!s.navigationEnabled) return false;
            switch (key) {
                case SDLK_TAB: navigate((e.key.keysym.mod & KMOD_SHIFT) ? Navigation::Previous : Navigation::Next); return true;
                case SDLK_UP: navigate(Navigation::Up); return true;
                case SDLK_DOWN: navigate(Navigation::Down); return true;
                case SDLK_LEFT: navigate(Navigation::Left); return true;
                case SDLK_RIGHT: navigate(Navigation::Right); return true;
                case SDLK_RETURN:
                // Alt+Enter is left to the caller; plain Enter counts as used if a focused button
                // took it.
                case SDLK_KP_ENTER: return (e.key.keysym.mod & KMOD_ALT) ? false : submit();
                default: return false;
            }
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (!s.navigationEnabled) return false;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: navigate(Navigation::Up); return true;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: navigate(Navigation::Down); return true;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: navigate(Navigation::Left); return true;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: navigate(Navigation::Right); return true;
                case SDL_CONTROLLER_BUTTON_A: return submit();
                default: return false;
            }
        default:
            return false;
    }
}

// Drops held pointers, focus and editing without calling pointerCancel or onEndEdit. Registered
// canvases are kept.
void UISystem::reset() {
    auto& s = state();
    s.pointers.clear();
    s.focused.reset();
    s.editing.reset();
    s.navigationEnabled = true;
}

}  // namespace engine
