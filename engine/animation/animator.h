#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

class ISpriteTarget;

// Plays a controller's state machine on its entity: advances the current state's clip
// each frame (after the updates), follows transitions and shows the current frame on the
// entity's sprite drawer (ISpriteTarget). Events on clip frames call
// Component::onAnimationEvent(method) on the entity's enabled components, once per pass.
// Scene fields: "controller" (name under assets/animators/), "speed", "unscaledTime".
class Animator : public Component {
public:
    std::string controller;
    float speed = 1.0f;
    bool unscaledTime = false;  // keeps playing while the game is paused

    void read(FieldReader& reader) override;
    void onEnable() override;
    void onLateUpdate() override;

    // Replaces the controller and starts its default state. Parameter values are kept by
    // name (a parameter the new controller declares with another type takes its default).
    // False (and an error logged) when the controller cannot be loaded; the old one stays.
    bool setController(const std::string& name);
    void setController(std::shared_ptr<const AnimatorController> controllerData);
    const AnimatorController* controllerData() const { return controller_.get(); }

    void setBool(const std::string& name, bool value);
    void setFloat(const std::string& name, float value);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    // By index: the parameter's place in the current controller (parameterIndex; -1 when it has
    // none). For callers that set the same parameter every frame; a wrong type or index does nothing.
    int parameterIndex(const std::string& name) const;
    void setBool(int index, bool value);
    void setFloat(int index, float value);
    void setTrigger(int index);
    bool getBool(const std::string& name) const;
    float getFloat(const std::string& name) const;
    bool isTriggerSet(const std::string& name) const;
    bool hasParameter(const std::string& name) const;

    // Jumps to a state at the start of its clip. False when the state does not exist.
    bool play(const std::string& stateName);
    // Moves the state machine by `seconds` of its clock (onLateUpdate does this each frame).
    void advance(float seconds);

    const std::string& currentStateName() const;
    bool isInState(const std::string& stateName) const { return currentStateName() == stateName; }
    // Loops of the current clip played since the state was entered (1.0 = one full pass).
    float normalizedTime() const;
    // Seconds of one pass of the current clip at normal speed.
    float currentClipLength() const;
    int currentFrame() const;
    // The sprite of the current frame ("" without a controller).
    const std::string& currentSpriteName() const;

private:
    struct Value {
        AnimatorParameterType type = AnimatorParameterType::Bool;
        bool flag = false;  // bool value, or a trigger that is set
        float number = 0.0f;
    };

    bool ensureController();
    void adoptParameters();
    Value* value(const std::string& name, AnimatorParameterType type, const char* use);
    Value* declaredValue(int index, AnimatorParameterType type);
    void enterState(int index);
    const AnimatorState* state() const;
    long absoluteFrame() const;
    void fireEvents();
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitTimeReached(const AnimatorTransition& t, double before, double after) const;
    const AnimatorTransition* chooseTransition(double before, double after) const;
    void take(const AnimatorTransition& t);
    void showFrame();
    ISpriteTarget* spriteTarget();
    void warnOnce(const std::string& key, const std::string& line);

    std::shared_ptr<const AnimatorController> controller_;
    std::string loadedName_;
    std::map<std::string, Value> values_;  // by name: kept across controller swaps
    std::vector<Value*> byIndex_;          // the current controller's parameters, in its order
    int state_ = -1;
    double time_ = 0.0;  // seconds into the current state's clip, speed applied
    long lastEventFrame_ = -1;
    unsigned entries_ = 0;  // bumped on every state entry, so event handlers that change state end the pass
    std::string shownSprite_;
    Ref<Component> targetComponent_;
    ISpriteTarget* target_ = nullptr;
    std::set<std::string> warned_;
    std::vector<Ref<Component>> eventReceivers_;
};

}  // namespace engine
