#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Bool, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;
    float defaultFloat = 0.0f;
};

enum class AnimatorConditionMode { IsTrue, IsFalse, Greater, Less, Trigger };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int target = -1;  // index into the controller's states
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // in loops of the source state's clip
    // Any-state transitions only: whether the transition may restart the state it leads to.
    bool canTransitionToSelf = false;
};

// A method called on the entity's components when playback reaches a frame.
struct AnimationEvent {
    int frame = 0;
    std::string method;
};

// Sprite frames shown one after another.
struct SpriteClip {
    std::vector<std::string> frames;
    float fps = 10.0f;
    bool loop = true;
    float length() const { return frames.empty() ? 0.0f : static_cast<float>(frames.size()) / fps; }
};

struct AnimatorState {
    std::string name;
    SpriteClip clip;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;
    std::vector<AnimatorTransition> transitions;
};

// A state machine description, shared by every animator that uses it.
// File form (assets/animators/<name>.json):
// {
//   "parameters": [{"name": "Run", "type": "float", "default": 0}, {"name": "Jump", "type": "trigger"}],
//   "defaultState": "Idle",
//   "states": [{"name": "Idle", "clip": {"frames": ["a", "b"], "fps": 8, "loop": true},
//               "events": [{"frame": 1, "method": "Step"}],
//               "transitions": [{"to": "Run", "conditions": [{"parameter": "Run", "mode": "greater", "value": 0.1}]}]},
//              {"name": "Run", "clip": {"atlas": "soldier", "animation": "soldier/run"}}],
//   "anyState": [{"to": "Jump", "conditions": [{"parameter": "Jump"}]}]
// }
// Condition modes: "true", "false" (bool), "greater", "less" (float), "trigger"; the mode may be
// left out for a trigger (trigger) or a bool (true).
class AnimatorController {
public:
    // Cached by name; nullptr (with an error logged once) when missing or malformed.
    static std::shared_ptr<const AnimatorController> load(const std::string& name);
    // Throws ContentError naming `name` and the faulty entry.
    static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& data, const std::string& name);
    // Makes `load(name)` answer with this controller (tests, generated content).
    static void registerController(std::shared_ptr<const AnimatorController> controller);
    static void clearCache();

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    int defaultState() const { return defaultState_; }
    int findState(const std::string& name) const;
    int findParameter(const std::string& name) const;

private:
    friend class ControllerParser;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> anyState_;
    int defaultState_ = 0;
};

}  // namespace engine
