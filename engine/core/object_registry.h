// The table behind every handle: each live engine object (game object or component) has a slot
// with a generation. Freeing an object bumps its slot's generation, so every handle to it reads null.
// One table serves the whole process, not one per runtime: runtimes made one after the other (or
// one inside another) in a test share it safely, because a runtime frees all of its objects when it
// goes and generations only ever grow, so a handle that outlives its runtime reads null even after
// a later runtime reuses the slot. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

/// Identifies one object for its lifetime; index 0 is never used, so a default id is null.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return index != 0; }
  bool operator==(const ObjectId&) const = default;
};

class ObjectRegistry {
 public:
  static ObjectId Add(Object* object);
  static void Remove(ObjectId id);
  /// The object behind `id`, or null once it has been freed.
  static Object* Find(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static std::size_t liveCount() { return slots_.size() - 1 - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  static std::vector<Slot> slots_;
  static std::vector<std::uint32_t> free_;
};

}  // namespace engine
