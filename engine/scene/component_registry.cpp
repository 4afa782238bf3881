/*
 * Keeps two process-wide tables: component name to factory, so scene data can create components
 * from text, and C++ type to name, so a live component can report that text. Registration must
 * come before scenes are built, since create returns null for an unregistered name.
 */
#include "engine/scene/component_registry.h"

#include <map>
#include <typeindex>

#include "engine/core/entity.h"

namespace engine {
namespace {
struct State {
    std::map<std::string, ComponentRegistry::Factory> factories;
    std::map<std::type_index, std::string> names;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

std::string componentTypeName(const std::type_info& type) { return ComponentRegistry::nameOf(type); }

void ComponentRegistry::addFactory(const std::string& name, const std::type_info& type, Factory factory) {
    state().factories[name] = std::move(factory);
    state().names[std::type_index(type)] = name;
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& name) {
    auto it = state().factories.find(name);
    return it == state().factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::has(const std::string& name) { return state().factories.count(name) > 0; }

std::string ComponentRegistry::nameOf(const std::type_info& type) {
    auto it = state().names.find(std::type_index(type));
    // A type that was not registered still gets a label: the implementation-defined name from
    // type_info.
    return it == state().names.end() ? std::string(type.name()) : it->second;
}

}  // namespace engine
