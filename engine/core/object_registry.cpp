#include "engine/core/object_registry.h"

#include <cassert>

namespace engine {

// Slot 0 stays empty so that a zero index is the null handle.
std::vector<ObjectRegistry::Slot> ObjectRegistry::slots_(1);
std::vector<std::uint32_t> ObjectRegistry::free_;

ObjectId ObjectRegistry::Add(Object* object) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].object = object;
  return ObjectId{index, slots_[index].generation};
}

void ObjectRegistry::Remove(ObjectId id) {
  assert(Find(id) != nullptr);
  Slot& slot = slots_[id.index];
  slot.object = nullptr;
  ++slot.generation;
  free_.push_back(id.index);
}

}  // namespace engine
