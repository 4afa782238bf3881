#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/component.h"

namespace engine {

// Type name -> factory, so scene data can name components. Registered explicitly at
// start-up (engine components by engine::registerEngineComponents, game components by the game).
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void add(const std::string& name) {
        addFactory(name, typeid(T), [] {
            auto made = std::make_unique<T>();
            made->usePhases(Component::phasesOf<T>());
            return made;
        });
    }
    static void addFactory(const std::string& name, const std::type_info& type, Factory factory);
    static std::unique_ptr<Component> create(const std::string& name);
    static bool has(const std::string& name);
    static std::string nameOf(const std::type_info& type);
};

}  // namespace engine
