/*
 * Plays a parsed UI script inside the running game, as a frame listener that works through the
 * lines after each frame. Play carries out one line and answers with a problem, or sets a flag to
 * say that it acted or must wait; onFrameEnd then goes on, stops for this frame or ends the run.
 * One runner at a time is kept in a static slot that owns it, so the outcome can still be read
 * once the frames have stopped.
 */
#include "game/app/boot/ui_script_runner.h"

#include <SDL.h>

#include <memory>

#include "engine/app/application.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/render/letterbox.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/app/transition_manager.h"

namespace {

// What a line found: nothing to report (done or still waiting), or why it cannot be done.
using Problem = std::optional<std::string>;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Builds the event by hand and gives it to both the input state and the widgets. The canvas size
// is passed as the window size, so no window has to exist.
void SendKey(const UiScriptLine& key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(key.scancode);
    event.key.keysym.sym = key.keyCode;
    engine::Input::handleEvent(event);
    engine::UISystem::handleEvent(event, engine::computeLetterbox(engine::kCanvasWidth, engine::kCanvasHeight),
                                  {static_cast<float>(engine::kCanvasWidth), static_cast<float>(engine::kCanvasHeight)});
}

// Why a tap on the entity at `path` would not press its button; nothing when it would.
Problem Untappable(engine::Runtime& runtime, const std::string& path, engine::UIButton** out) {
    engine::Entity* entity = runtime.find(path);
    if (!entity) return "there is no widget " + Quoted(path);
    auto* button = entity->getComponent<engine::UIButton>();
    if (!button) return Quoted(path) + " is no button";
    if (!entity->activeInHierarchy()) return Quoted(path) + " is hidden";
    if (!button->interactableInHierarchy()) return Quoted(path) + " is disabled";
    // Comes last because it needs a shown button. Only the centre is tested, the same point the
    // click uses, so a widget over the button's edge does not matter but one over its middle does.
    engine::UIWidget* top = engine::UISystem::hitTest(button->rect().center());
    if (top != button) {
        return Quoted(path) + " is covered by " + (top ? Quoted(top->entity().path()) : std::string("nothing"));
    }
    if (out) *out = button;
    return std::nullopt;
}

class UiScriptRunner : public engine::IFrameListener {
public:
    UiScriptRunner(engine::Application& app, UiScript script) : _app(app), _script(std::move(script)) {
        _outcome.line = _script.lines.empty() ? 0 : _script.lines.front().number;
    }

    const UiScriptOutcome& Outcome() const { return _outcome; }

    void onFrameEnd() override {
        // The runner stays registered after the script has ended, so this keeps later frames from
        // playing on.
        if (_outcome.result != UiScriptOutcome::Result::Running) return;
        // A key pressed at the last frame end goes up before any line runs, so the game has it
        // down for one frame and two key lines in a row do not overlap.
        if (_heldKey) {
            SendKey(*_heldKey, false);
            _heldKey.reset();
        }
        // Several lines can pass in one frame: with expect, click, click the first two run now and
        // the second click after the next frame.
        while (_next < _script.lines.size()) {
            const UiScriptLine& line = _script.lines[_next];
            _outcome.line = line.number;
            bool acted = false;
            bool waiting = false;
            if (Problem problem = Play(line, acted, waiting)) {
                Fail(line, *problem);
                return;
            }
            if (waiting) return;
            ++_next;
            // Each line counts its own frames from 0; without this a wait would start with the
            // frames of the line before.
            _framesOnLine = 0;
            if (_next < _script.lines.size()) _outcome.line = _script.lines[_next].number;
            if (acted) break;
        }
        // Also reached by the break after a last line that acted, so the script is done in that
        // same frame. An empty script is done after the first frame.
        if (_next == _script.lines.size()) {
            _outcome.result = UiScriptOutcome::Result::Done;
            _outcome.line = 0;
            engine::Log::info("UI script " + _script.name + " done");
            _app.requestQuit();
        }
    }

private:
    Problem Play(const UiScriptLine& line, bool& acted, bool& waiting) {
        engine::Runtime& runtime = _app.runtime();
        switch (line.command) {
            case UiScriptLine::Command::Click: {
                engine::UIButton* button = nullptr;
                if (Problem problem = Untappable(runtime, line.target, &button)) return problem;
                // Copied before the press, so the button is not read again after a click that may
                // remove it.
                const engine::Vec2 at = button->rect().center();
                engine::UISystem::pointerDown(engine::UISystem::kMousePointer, at);
                engine::UISystem::pointerUp(engine::UISystem::kMousePointer, at);
                acted = true;
                return std::nullopt;
            }
            case UiScriptLine::Command::Key:
                SendKey(line, true);
                _heldKey = line;
                acted = true;
                return std::nullopt;
            case UiScriptLine::Command::Wait:
                // Counts after comparing: wait 2 holds the script at two frame ends (0 and 1 are
                // below 2) and lets the next line run at the third.
                waiting = _framesOnLine++ < line.frames;
                return std::nullopt;
            case UiScriptLine::Command::WaitScene:
                if (runtime.scenes().currentSceneName() == line.target && !TransitionManager::IsLoading()) {
                    return std::nullopt;
                }
                return KeepWaiting(line, waiting, "the scene is " + Quoted(runtime.scenes().currentSceneName()));
            case UiScriptLine::Command::WaitWidget: {
                engine::Entity* entity = runtime.find(line.target);
                Problem notYet;
                if (!entity) {
                    notYet = "there is no widget " + Quoted(line.target);
                } else if (!entity->activeInHierarchy()) {
                    notYet = Quoted(line.target) + " is hidden";
                } else if (entity->getComponent<engine::UIButton>()) {
                    // A button must also be enabled and uncovered, so a click line right after
                    // this one passes the same checks in the same frame; other widgets need only
                    // be shown.
                    notYet = Untappable(runtime, line.target, nullptr);
                }
                if (!notYet) return std::nullopt;
                return KeepWaiting(line, waiting, *notYet);
            }
            case UiScriptLine::Command::Expect: {
                engine::Entity* entity = runtime.find(line.target);
                if (!entity) return "there is no widget " + Quoted(line.target);
                auto* text = entity->getComponent<engine::UIText>();
                if (!text) text = entity->getComponentInChildren<engine::UIText>(true);
                if (!text) return Quoted(line.target) + " shows no text";
                // Compares once and in full, without waiting: a text that is still changing needs
                // a wait line before this one.
                if (text->text != line.expected) {
                    return "expected " + Quoted(line.expected) + " on " + Quoted(line.target) + ", it reads " +
                           Quoted(text->text);
                }
                return std::nullopt;
            }
        }
        return "unknown command";
    }

    // Waits one more frame, or fails once the line's limit has passed.
    Problem KeepWaiting(const UiScriptLine& line, bool& waiting, const std::string& state) {
        // Counts before comparing, so a limit of 3 allows three checks: the first two keep
        // waiting, the third fails. Play tests the condition first, so one met on the third check
        // still passes.
        if (++_framesOnLine >= line.frames) {
            return "still waiting after " + std::to_string(line.frames) + " frames: " + state;
        }
        waiting = true;
        return std::nullopt;
    }

    void Fail(const UiScriptLine& line, const std::string& problem) {
        _outcome.result = UiScriptOutcome::Result::Failed;
        _outcome.line = line.number;
        _outcome.message = problem;
        engine::Log::error("UI script " + _script.name + " line " + std::to_string(line.number) + " (" + line.text +
                           "): " + problem);
        _app.requestQuit();
    }

    engine::Application& _app;
    UiScript _script;
    UiScriptOutcome _outcome;
    std::size_t _next = 0;
    int _framesOnLine = 0;
    std::optional<UiScriptLine> _heldKey;
};

std::unique_ptr<UiScriptRunner>& runnerSlot() {
    static std::unique_ptr<UiScriptRunner> runner;
    return runner;
}

}  // namespace

void StartUiScript(engine::Application& app, UiScript script) {
    // The old runner must leave the listeners first: the assignment below destroys it, and the
    // runtime would be left with a dangling pointer.
    if (runnerSlot()) app.runtime().removeFrameListener(runnerSlot().get());
    runnerSlot() = std::make_unique<UiScriptRunner>(app, std::move(script));
    app.runtime().addFrameListener(runnerSlot().get());
}

std::optional<UiScriptOutcome> UiScriptResult() {
    if (!runnerSlot()) return std::nullopt;
    return runnerSlot()->Outcome();
}

std::string UiScriptResultName(const UiScriptOutcome& outcome) {
    switch (outcome.result) {
        case UiScriptOutcome::Result::Done: return "done";
        case UiScriptOutcome::Result::Failed: return "failed";
        case UiScriptOutcome::Result::Running: break;
    }
    return "unfinished";
}
