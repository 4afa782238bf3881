#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// Identity of a live engine object (entity or component). The generation is bumped
// when the slot is freed, so an id of a destroyed object never matches again.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never a live generation: the empty id
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool empty() const { return generation == 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId objectId() const { return id_; }

    static bool alive(ObjectId id) {
        return id.generation != 0 && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
               slots_[id.index].object != nullptr;
    }
    static Object* lookup(ObjectId id) { return alive(id) ? slots_[id.index].object : nullptr; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // Every object's slot, read inline: references are checked on every use.
    static inline std::vector<Slot> slots_;
    static inline std::vector<std::uint32_t> freeSlots_;

    ObjectId id_;
};

// A weak, generation-checked reference. It reads as empty once its target is destroyed,
// never as a dangling pointer. T may be a concrete class or an interface the object implements.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>>>
    Ref(U* object) {
        if (object) {
            id_ = object->objectId();
            ptr_ = object;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : id_(other.id()), ptr_(other.get()) {}

    T* get() const { return Object::alive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { *this = Ref(); }

    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool refersTo(const Object* o) const { return o && id_ == o->objectId(); }

private:
    ObjectId id_;
    T* ptr_ = nullptr;
};

}  // namespace engine
