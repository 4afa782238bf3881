/*
 * Builds animator controllers from JSON and keeps them in one cache keyed by name. A load that
 * misses the cache reads the file, parses the text and passes it to fromJson, which runs a
 * ControllerParser over a fresh object. The parser takes parameters first, then state names, state
 * bodies and any-state transitions, because conditions and transitions are stored as indices into
 * lists that must already be filled. Faults travel up as exceptions: fromJson lets them through to
 * its caller, while load logs them and caches a null pointer.
 */
#include "engine/animation/animator_controller.h"

#include <cmath>
#include <map>

#include "engine/platform/bounded_json.h"
#include "engine/animation/atlas_animations.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/template_library.h"

namespace engine {
namespace {
// 4 * 1,048,576 = 4,194,304 bytes, passed to readWholeFile as the size limit.
constexpr std::size_t kMaxControllerBytes = 4u << 20;

struct Cache {
    // A null pointer is a real entry here: it marks a name whose load failed. Lookups must
    // therefore test for the key, not for the pointer.
    std::map<std::string, std::shared_ptr<const AnimatorController>> loaded;
};
// The map is built on the first call, so a controller can be registered even while other static
// objects are still being constructed.
Cache& cache() {
    static Cache c;
    return c;
}

// An absent list counts as empty, so callers can loop without a check. The empty array is static
// because the result is a reference that must outlive this call.
const nlohmann::json& listOrEmpty(const nlohmann::json* value, const std::string& context, const char* what) {
    static const nlohmann::json empty = nlohmann::json::array();
    if (!value) return empty;
    if (!value->is_array()) throw ContentError(context + ": '" + what + "' must be a list");
    return *value;
}

// Bool is set beforehand as the type of a parameter that names none.
AnimatorParameterType parameterType(FieldReader& r) {
    AnimatorParameterType type = AnimatorParameterType::Bool;
    r.enumField("type", type,
                {{"bool", AnimatorParameterType::Bool}, {"float", AnimatorParameterType::Float},
                 {"trigger", AnimatorParameterType::Trigger}});
    return type;
}

}  // namespace

// Builds a controller from its data, resolving state and parameter names to indices.
class ControllerParser {
public:
    // Keeps a reference to the controller and fills its private lists in place, so the controller
    // must outlive the parser.
    ControllerParser(AnimatorController& c, std::string context) : c_(c), context_(std::move(context)) {}

    void parse(const nlohmann::json& data) {
        FieldReader root(data, context_);
        int index = 0;
        for (const auto& p : listOrEmpty(root.take("parameters"), context_, "parameters")) {
            parameter(p, context_ + " parameter " + std::to_string(index++));
        }
        const nlohmann::json& states = listOrEmpty(root.take("states"), context_, "states");
        if (states.empty()) throw ContentError(context_ + ": a controller needs at least one state");
        // Names first, so transitions may lead to states listed later.
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::string where = context_ + " state " + std::to_string(i);
            // The order of the tests matters: contains comes before [], since reading a missing
            // key of a const JSON object is undefined.
            if (!states[i].is_object() || !states[i].contains("name") || !states[i]["name"].is_string()) {
                throw ContentError(where + ": a state needs a name");
            }
            AnimatorState s;
            s.name = states[i]["name"].get<std::string>();
            // Checked before the push, so the search sees only earlier states and the error names
            // the second of two equal names.
            if (c_.findState(s.name) >= 0) throw ContentError(where + ": state '" + s.name + "' is listed twice");
            c_.states_.push_back(std::move(s));
        }
        // states_ has its final size by now. state() holds a reference to an element while it
        // works, and another push_back could move that element.
        for (std::size_t i = 0; i < states.size(); ++i) state(states[i], c_.states_[i]);

        // The first listed state is the default unless the data names another: with Idle and Run
        // listed and no "defaultState", the index is 0.
        std::string defaultName = c_.states_.front().name;
        root.field("defaultState", defaultName);
        c_.defaultState_ = c_.findState(defaultName);
        if (c_.defaultState_ < 0) throw ContentError(context_ + ": default state '" + defaultName + "' does not exist");

        index = 0;
        for (const auto& t : listOrEmpty(root.take("anyState"), context_, "anyState")) {
            c_.anyState_.push_back(transition(t, context_ + " any-state transition " + std::to_string(index++), true));
        }
        root.finish();
    }

private:
    void parameter(const nlohmann::json& data, const std::string& where) {
        FieldReader r(data, where);
        AnimatorParameter p;
        if (!r.field("name", p.name) || p.name.empty()) throw ContentError(where + ": a parameter needs a name");
        p.type = parameterType(r);
        // The default is read only into the member that matches the type, and a trigger has none
        // to read.
        if (p.type == AnimatorParameterType::Bool) r.field("default", p.defaultBool);
        if (p.type == AnimatorParameterType::Float) r.field("default", p.defaultFloat);
        r.finish();
        if (c_.findParameter(p.name) >= 0) throw ContentError(where + ": parameter '" + p.name + "' is listed twice");
        c_.parameters_.push_back(std::move(p));
    }

    void state(const nlohmann::json& data, AnimatorState& s) {
        const std::string where = context_ + " state '" + s.name + "'";
        FieldReader r(data, where);
        // The name was already taken in the first pass of parse.
        r.ignore("name");
        r.field("speed", s.speed);
        const nlohmann::json* clipData = r.take("clip");
        if (!clipData) throw ContentError(where + ": a state needs a clip");
        // The clip has to be complete before the events are read, because their frames are checked
        // against its frame count.
        s.clip = clip(*clipData, where + " clip");
        int index = 0;
        for (const auto& e : listOrEmpty(r.take("events"), where, "events")) {
            FieldReader er(e, where + " event " + std::to_string(index++));
            AnimationEvent event;
            er.field("frame", event.frame);
            if (!er.field("method", event.method) || event.method.empty()) er.fail("method", "an event needs a method");
            // Valid frames run from 0 to size - 1: in a clip of 4 frames, 3 passes and 4 is
            // refused. An event without "frame" stays at frame 0.
            if (event.frame < 0 || event.frame >= static_cast<int>(s.clip.frames.size())) {
                er.fail("frame", "frame " + std::to_string(event.frame) + " is outside the clip's " +
                                     std::to_string(s.clip.frames.size()) + " frames");
            }
            er.finish();
            s.events.push_back(std::move(event));
        }
        index = 0;
        for (const auto& t : listOrEmpty(r.take("transitions"), where, "transitions")) {
            s.transitions.push_back(transition(t, where + " transition " + std::to_string(index++), false));
        }
        r.finish();
    }

    // Takes frames either from an atlas animation or from the state's own list; when "animation"
    // is given, "frames" is not read.
    static SpriteClip clip(const nlohmann::json& data, const std::string& where) {
        FieldReader r(data, where);
        SpriteClip clip;
        std::string atlas, animation;
        r.field("atlas", atlas);
        if (r.field("animation", animation)) {
            try {
                clip = AtlasAnimations::find(atlas, animation);
            } catch (const ContentError& e) {
                // Rethrown with the state's place in front, since the atlas code knows only the
                // atlas and animation names.
                throw ContentError(where + ": " + e.what());
            }
        } else if (!r.field("frames", clip.frames)) {
            throw ContentError(where + ": a clip needs 'frames' or an atlas 'animation'");
        }
        // Read after the atlas lookup so the state can override the copied values: an atlas clip
        // at 10 fps with "fps": 12 here plays at 12.
        r.field("fps", clip.fps);
        r.field("loop", clip.loop);
        r.finish();
        if (clip.frames.empty()) throw ContentError(where + ": a clip needs at least one frame");
        // The negated comparison also refuses NaN, which would pass a plain fps <= 0 test.
        // SpriteClip::length divides by fps, so 4 frames at 8 fps last 0.5 seconds.
        if (!(clip.fps > 0.0f) || !std::isfinite(clip.fps)) throw ContentError(where + ": fps must be above 0");
        return clip;
    }

    AnimatorTransition transition(const nlohmann::json& data, const std::string& where, bool fromAnyState) {
        FieldReader r(data, where);
        AnimatorTransition t;
        std::string to;
        if (!r.field("to", to)) throw ContentError(where + ": a transition needs 'to'");
        t.target = c_.findState(to);
        // Every state name is known by now, so a transition may lead forward, backward or to its
        // own state.
        if (t.target < 0) r.fail("to", "state '" + to + "' does not exist");
        r.field("hasExitTime", t.hasExitTime);
        if (r.field("exitTime", t.exitTime) && !(t.exitTime >= 0.0f)) r.fail("exitTime", "must not be negative");
        if (fromAnyState) {
            r.field("canTransitionToSelf", t.canTransitionToSelf);
            // Exit time is counted in loops of the source state's clip, and an any-state
            // transition has no single source.
            if (t.hasExitTime) r.fail("hasExitTime", "any-state transitions have no exit time");
        }
        int index = 0;
        for (const auto& c : listOrEmpty(r.take("conditions"), where, "conditions")) {
            t.conditions.push_back(condition(c, where + " condition " + std::to_string(index++)));
        }
        r.finish();
        // With neither of the two, nothing would decide when the transition is due.
        if (t.conditions.empty() && !t.hasExitTime) {
            throw ContentError(where + ": a transition needs conditions or an exit time");
        }
        return t;
    }

    AnimatorCondition condition(const nlohmann::json& data, const std::string& where) {
        FieldReader r(data, where);
        AnimatorCondition c;
        std::string name;
        if (!r.field("parameter", name)) throw ContentError(where + ": a condition needs a parameter");
        c.parameter = c_.findParameter(name);
        // An unknown name has to end here, because the index is used on parameters_ right after.
        if (c.parameter < 0) r.fail("parameter", "parameter '" + name + "' is not declared");
        const AnimatorParameterType type = c_.parameters_[c.parameter].type;
        // The type picks the starting mode: Trigger for a trigger, IsTrue for a bool. Greater for
        // a float is only a placeholder, since a float must state its mode below.
        c.mode = type == AnimatorParameterType::Trigger ? AnimatorConditionMode::Trigger
               : type == AnimatorParameterType::Bool    ? AnimatorConditionMode::IsTrue
                                                        : AnimatorConditionMode::Greater;
        // Noted separately because c.mode already holds a preset, so its value cannot tell whether
        // the data gave one.
        const bool modeGiven = r.has("mode");
        r.enumField("mode", c.mode,
                    {{"true", AnimatorConditionMode::IsTrue}, {"false", AnimatorConditionMode::IsFalse},
                     {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
                     {"trigger", AnimatorConditionMode::Trigger}});
        const bool valueGiven = r.field("value", c.threshold);
        r.finish();
        // Pairs each type with the modes it can be tested by; "greater" on a bool or "true" on a
        // float is refused.
        const bool fits = (type == AnimatorParameterType::Trigger && c.mode == AnimatorConditionMode::Trigger) ||
                          (type == AnimatorParameterType::Bool &&
                           (c.mode == AnimatorConditionMode::IsTrue || c.mode == AnimatorConditionMode::IsFalse)) ||
                          (type == AnimatorParameterType::Float &&
                           (c.mode == AnimatorConditionMode::Greater || c.mode == AnimatorConditionMode::Less));
        if (!fits) throw ContentError(where + ": mode does not suit the type of parameter '" + name + "'");
        // Otherwise a bare float condition would quietly mean "greater than 0".
        if (type == AnimatorParameterType::Float && (!modeGiven || !valueGiven)) {
            throw ContentError(where + ": a float condition needs a mode and a value");
        }
        return c;
    }

    AnimatorController& c_;
    std::string context_;
};

// Does not touch the cache. If parsing throws, the half-filled controller is destroyed and never
// reaches the caller.
std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const nlohmann::json& data,
                                                                       const std::string& name) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = name;
    ControllerParser(*controller, "animators/" + name + ".json").parse(data);
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& name) {
    // A cached null is returned as it is, so a failed name is not read again until clearCache or
    // registerController changes its entry.
    if (auto it = cache().loaded.find(name); it != cache().loaded.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    try {
        // The name becomes part of a file path, so it is checked before the path is built.
        if (!TemplateLibrary::isSafeName(name)) throw ContentError("animator name '" + name + "' is not allowed");
        std::string text, error;
        if (!readWholeFile(Paths::asset("animators/" + name + ".json"), text, kMaxControllerBytes, &error)) {
            throw ContentError("animator '" + name + "' not found (" + error + ")");
        }
        nlohmann::json data;
        try {
            data = parseJsonBoundedOrThrow(text);
        } catch (const std::exception& e) {
            throw ContentError("animators/" + name + ".json: not valid JSON: " + e.what());
        }
        controller = fromJson(data, name);
    } catch (const std::exception& e) {
        // The pointer is still null here, because it is assigned only once fromJson has returned.
        Log::error(e.what());
    }
    // A failure is remembered too, so a missing controller is reported once, not every frame.
    cache().loaded[name] = controller;
    return controller;
}

// Replaces any entry of the same name, even a remembered failure; null is ignored. Animators that
// hold the earlier controller keep it through their own shared pointer.
void AnimatorController::registerController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) cache().loaded[controller->name()] = std::move(controller);
}

// Also forgets registered controllers and failed names. The atlas tables go too, since a
// controller loaded again would otherwise copy its clips from the old ones.
void AnimatorController::clearCache() {
    cache().loaded.clear();
    AtlasAnimations::clearCache();
}

// The position returned is what transitions store as their target, so the order of states_ must
// not change after parsing.
int AnimatorController::findState(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Conditions store this position. While parsing, -1 also tells parameter() that a name is still
// free.
int AnimatorController::findParameter(const std::string& name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
