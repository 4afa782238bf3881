/*
 * Hands out ids from a shared slot table and reuses freed slots, last freed first.
 */
#include "engine/core/object.h"

namespace engine {

Object::Object() {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = this;
    id_ = {index, slots_[index].generation};
}

Object::~Object() {
    Slot& slot = slots_[id_.index];
    slot.object = nullptr;
    // Old ids stop matching here; a wrap to 0 skips to 1, since 0 marks the empty id.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(id_.index);
}

}  // namespace engine
