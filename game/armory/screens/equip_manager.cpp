/*
 * Keeps one list of registered equipment components for the whole program and forwards each call
 * to it.
 */
#include "game/armory/screens/equip_manager.h"

#include "game/armory/screens/registered_components.h"

namespace {
// A function-local static is built on first use, so registering does not depend on the order of
// static initialisation.
RegisteredComponents<IEquipComponent>& Components() {
    static RegisteredComponents<IEquipComponent> components;
    return components;
}
}  // namespace

void EquipManager::AddEquipComponent(engine::Ref<IEquipComponent> component) { Components().Add(component); }

void EquipManager::RemoveEquipComponent(engine::Ref<IEquipComponent> component) { Components().Remove(component); }

void EquipManager::UpdateEquipItems() {
    Components().ForEach([](IEquipComponent& component) { component.UpdateEquip(); });
}

std::size_t EquipManager::CountEquipComponents() { return Components().Count(); }

void EquipManager::ResetForTests() { Components().Clear(); }
