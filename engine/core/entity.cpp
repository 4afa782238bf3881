/*
 * Keeps the scene tree, the active flags and the world placements in step with each other. A
 * switch or a move refreshes activeInHierarchy_ down the whole subtree before the Runtime is told
 * to activate or deactivate it. Transform writes only mark the subtree out of date, and the next
 * read computes world_ through the parents. Children are owned by their parent's children_; an
 * entity without a parent is looked up among the Runtime's roots.
 */
#include "engine/core/entity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace engine {

Entity::Entity(std::string name) : name_(std::move(name)) {}

Entity::~Entity() {
    // Components go first: their destructors may look at the entity.
    components_.clear();
    children_.clear();
}

void Entity::setLayer(int layer) { layer_ = layer; }

void Entity::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to ask, so inWorld_ decides: a template being built stays inactive
    // whatever activeSelf_ says.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : inWorld_;
    const bool before = activeInHierarchy_;
    refreshActiveInHierarchy(parentActive);
    // Under an inactive parent only activeSelf_ changes; the effective flag stays false and the
    // Runtime is not called.
    if (before != activeInHierarchy_) {
        if (Runtime* rt = Runtime::currentOrNull()) {
            if (activeInHierarchy_) {
                rt->activate(*this);
            } else {
                rt->deactivate(*this);
            }
        }
    }
}

void Entity::refreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (auto& c : children_) c->refreshActiveInHierarchy(activeInHierarchy_);
}

void Entity::setPersistent(bool persistent) {
    if (persistent && parent_) setParent(nullptr, true);
    persistent_ = persistent;
}

void Entity::setParent(Entity* newParent, bool keepWorldPlacement) {
    if (newParent == parent_) return;
    // Moving under itself or a descendant would close a loop, and the upward walks over parent_
    // would never end.
    if (newParent && (newParent == this || newParent->isDescendantOf(this))) return;
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return;
    // Read before the move, because world_ is derived through parent_ and would afterwards
    // describe the new place.
    const Vec2 worldPos = position();
    const float worldRot = rotation();
    const Vec2 worldScale = lossyScale();
    const bool before = activeInHierarchy_;
    rt->placeUnder(rt->take(*this), newParent);
    if (keepWorldPlacement) {
        const Vec2 parentScale = newParent ? newParent->lossyScale() : Vec2{1, 1};
        setPosition(worldPos);
        transform_.rotation = worldRot - (newParent ? newParent->rotation() : 0.0f);
        // World scale 6 under a parent of scale 2 becomes local scale 3. Where the parent's axis
        // is 0, the world value is kept to avoid dividing by zero.
        transform_.scale = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y};
        markTransformChanged();
    }
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : inWorld_;
    refreshActiveInHierarchy(parentActive);
    if (before != activeInHierarchy_) {
        if (activeInHierarchy_) {
            rt->activate(*this);
        } else {
            rt->deactivate(*this);
        }
    }
}

int Entity::siblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : nullptr;
    if (!list) {
        Runtime* rt = Runtime::currentOrNull();
        if (!rt) return 0;
        list = &rt->roots();
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Entity::setSiblingIndex(int index) {
    Runtime* rt = Runtime::currentOrNull();
    std::vector<std::unique_ptr<Entity>>* list = parent_ ? &parent_->children_ : (rt ? &rt->roots_ : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& e) { return e.get() == this; });
    if (it == list->end()) return;
    std::unique_ptr<Entity> self = std::move(*it);
    list->erase(it);
    // Clamped after the removal, against the shortened list: in A, B, C, moving A to 5 clamps to 2
    // and gives B, C, A.
    const auto clamped = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(clamped), std::move(self));
}

Entity* Entity::findHereOrInScene(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (Entity* own = find(path)) return own;
    if (Runtime* runtime = Runtime::currentOrNull()) return runtime->find(path);
    return nullptr;
}

Entity* Entity::find(const std::string& path) const {
    if (path.empty()) return nullptr;
    const Entity* current = this;
    std::size_t start = 0;
    // start may equal the size, so a trailing slash gives one last empty part that stays put: "A/"
    // finds the same entity as "A". A missing child, or ".." at a root, makes current null and
    // ends the walk.
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Entity* next = nullptr;
        if (part == "..") {
            next = current->parent_;
        } else if (part.empty() || part == ".") {
            next = current;
        } else {
            for (const auto& c : current->children_) {
                if (c->name_ == part) {
                    next = c.get();
                    break;
                }
            }
        }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Entity*>(current);
}

// Depth first: a match deep under the first child wins over a direct child further along.
Entity* Entity::findInDescendants(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Entity* e = c->findInDescendants(name)) return e;
    }
    return nullptr;
}

bool Entity::isDescendantOf(const Entity* ancestor) const {
    for (const Entity* e = parent_; e; e = e->parent_) {
        if (e == ancestor) return true;
    }
    return false;
}

Vec2 Entity::transformPoint(Vec2 p) const {
    refreshWorld();
    const Vec2 scaled = scaleBy(p, world_.scale);
    return world_.position + rotateDegrees(scaled, world_.rotation);
}

// Undoes transformPoint in reverse order. With position (10, 0), rotation 90 and scale (2, 2), the
// point (10, 4) becomes (0, 4), then (4, 0), then (2, 0). An axis of scale 0 cannot be undone and
// gives 0.
Vec2 Entity::inverseTransformPoint(Vec2 worldPoint) const {
    refreshWorld();
    const Vec2 s = world_.scale;
    const Vec2 unrotated = rotateDegrees(worldPoint - world_.position, -world_.rotation);
    return {s.x != 0 ? unrotated.x / s.x : 0.0f, s.y != 0 ? unrotated.y / s.y : 0.0f};
}

void Entity::computeWorld() const {
    if (!parent_) {
        world_ = transform_;
    } else {
        const Entity& p = *parent_;
        p.refreshWorld();
        world_.position = p.transformPoint(transform_.position);
        // A parent mirrored on one axis reverses the sense of turning: with parent scale (-1, 1)
        // and rotation 30, a local 20 gives world 10. Mirrored on both axes, the sense is
        // unchanged.
        const bool mirrored = (p.world_.scale.x < 0) != (p.world_.scale.y < 0);
        world_.rotation = p.world_.rotation + (mirrored ? -transform_.rotation : transform_.rotation);
        world_.scale = scaleBy(p.world_.scale, transform_.scale);
    }
    worldDirty_ = false;
}

// Reached through markTransformChanged only when the entity was up to date, so several moves with
// no read in between raise transformVersion_ once.
void Entity::markSubtreeChanged() {
    worldDirty_ = true;
    ++transformVersion_;
    for (auto& c : children_) c->markTransformChanged();
}

void Entity::setPosition(Vec2 worldPosition) {
    transform_.position = parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
    markTransformChanged();
}

void Entity::setRotation(float worldDegrees) {
    transform_.rotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
    markTransformChanged();
}

// The component must not be null. entity_ and typeName_ are set before enableComponent, so they
// are valid by the time it runs; on an inactive entity the component is only stored.
Component* Entity::attachComponent(std::unique_ptr<Component> component, std::string typeName) {
    Component* raw = component.get();
    raw->entity_ = this;
    raw->typeName_ = std::move(typeName);
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        if (Runtime* rt = Runtime::currentOrNull()) rt->enableComponent(*raw);
    }
    return raw;
}

std::string Entity::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void Entity::collectSubtree(std::vector<Ref<Entity>>& out) {
    out.emplace_back(this);
    for (auto& c : children_) c->collectSubtree(out);
}

}  // namespace engine
