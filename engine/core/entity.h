#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Runtime;

// The registered name of a component type (its C++ name when it is not registered).
std::string componentTypeName(const std::type_info& type);

// A named node of the scene tree with a transform and components.
class Entity : public Object {
public:
    explicit Entity(std::string name = "Entity");
    ~Entity() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Survives scene loads (only meaningful for root entities; a child is moved to the root).
    void setPersistent(bool persistent);
    bool persistent() const { return persistent_; }

    // Hierarchy.
    Entity* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Entity>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Entity* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // Moves under `newParent` (nullptr: the scene root). keepWorldPlacement keeps where it is drawn.
    void setParent(Entity* newParent, bool keepWorldPlacement = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    // Direct child by name, or a path "A/B/C" of child names.
    Entity* find(const std::string& path) const;
    // The entity at `path` below this one, else at that path from the scene's roots; nullptr
    // for an empty path or when there is none (how scene data names the parts it works on).
    Entity* findHereOrInScene(const std::string& path) const;
    Entity* findInDescendants(const std::string& name) const;
    bool isDescendantOf(const Entity* ancestor) const;

    // Transform. Local values are relative to the parent. The world placement is worked out
    // when first asked for after a change of the entity or of an ancestor, and kept until the next.
    const Transform& local() const { return transform_; }
    void setLocal(const Transform& t) {
        transform_ = t;
        markTransformChanged();
    }
    Vec2 localPosition() const { return transform_.position; }
    void setLocalPosition(Vec2 p) {
        transform_.position = p;
        markTransformChanged();
    }
    Vec2 localScale() const { return transform_.scale; }
    void setLocalScale(Vec2 s) {
        transform_.scale = s;
        markTransformChanged();
    }
    float localRotation() const { return transform_.rotation; }
    void setLocalRotation(float degrees) {
        transform_.rotation = degrees;
        markTransformChanged();
    }

    Vec2 position() const {
        refreshWorld();
        return world_.position;
    }
    void setPosition(Vec2 worldPosition);
    float rotation() const {
        refreshWorld();
        return world_.rotation;
    }
    void setRotation(float worldDegrees);
    Vec2 lossyScale() const {
        refreshWorld();
        return world_.scale;
    }
    Vec2 transformPoint(Vec2 localPoint) const;
    Vec2 inverseTransformPoint(Vec2 worldPoint) const;
    // Changes whenever the world placement may have changed (the entity's, or an ancestor's, or
    // its parent): a reader that keeps the count can tell that nothing moved without asking.
    std::uint32_t transformVersion() const { return transformVersion_; }

    // Components.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->usePhases(Component::phasesOf<T>());
        attachComponent(std::move(component), defaultTypeName<T>());
        return raw;
    }
    Component* attachComponent(std::unique_ptr<Component> component, std::string typeName);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) {
            if (T* t = getComponent<T>()) return t;
        }
        for (const auto& ch : children_) {
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) {
            for (T* t : getComponents<T>()) out.push_back(t);
        }
        for (const auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Entity* e = this; e; e = e->parent_) {
            if (T* t = e->getComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyQueued() const { return destroyQueued_; }
    // The scene path of the entity ("Root/Child"), for messages.
    std::string path() const;

private:
    friend class Runtime;
    friend class Component;
    friend class SceneBuilder;

    template <class T>
    static std::string defaultTypeName() {
        return componentTypeName(typeid(T));
    }

    void refreshActiveInHierarchy(bool parentActive);
    void collectSubtree(std::vector<Ref<Entity>>& out);
    // Marks the world placement of this entity and its descendants as out of date. A descendant
    // of an out-of-date entity is always out of date too, so the walk stops at one.
    void markTransformChanged() {
        if (worldDirty_) return;
        markSubtreeChanged();
    }
    void markSubtreeChanged();
    void refreshWorld() const {
        if (worldDirty_) computeWorld();
    }
    void computeWorld() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;  // root placed in the runtime (not a template being built)
    bool persistent_ = false;
    bool destroyQueued_ = false;
    Transform transform_;
    mutable Transform world_;  // position, rotation and lossy scale in the world
    mutable bool worldDirty_ = true;
    std::uint32_t transformVersion_ = 0;
    Entity* parent_ = nullptr;
    std::vector<std::unique_ptr<Entity>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
