#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/object.h"

// The components registered with a screen's manager, held weakly, in registration order.
template <class Interface>
class RegisteredComponents {
public:
    // Adds the component unless it is already registered.
    void Add(engine::Ref<Interface> component) {
        DropDead();
        if (!component || std::find(_components.begin(), _components.end(), component) != _components.end()) return;
        _components.push_back(component);
    }
    void Remove(engine::Ref<Interface> component) {
        std::erase(_components, component);
        DropDead();
    }
    // Calls `call` on every live component in registration order. It walks a copy: a redraw
    // enables and disables entities, which register and leave while the walk goes on; one
    // destroyed or left by then is skipped.
    template <class Call>
    void ForEach(Call call) {
        const auto snapshot = _components;
        for (const auto& ref : snapshot) {
            if (std::find(_components.begin(), _components.end(), ref) == _components.end()) continue;
            if (Interface* component = ref.get()) call(*component);
        }
        DropDead();
    }
    std::size_t Count() {
        DropDead();
        return _components.size();
    }
    void Clear() { _components.clear(); }

private:
    void DropDead() {
        std::erase_if(_components, [](const engine::Ref<Interface>& ref) { return !ref; });
    }
    std::vector<engine::Ref<Interface>> _components;
};
