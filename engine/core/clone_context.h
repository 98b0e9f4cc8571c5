// Collects the handles copied while a hierarchy is being cloned, so that Instantiate can point the
// ones aimed inside the original at the matching parts of the copy. Only Instantiate opens one.
#pragma once

#include <unordered_map>
#include <unordered_set>

#include "engine/core/object_registry.h"

namespace engine {

class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  /// The context of the clone in progress, or null. Handles consult it when they are copied.
  static CloneContext* active() { return active_; }

  void Track(ObjectId* handle) { handles_.insert(handle); }
  void Untrack(ObjectId* handle) { handles_.erase(handle); }
  void Map(ObjectId original, ObjectId copy);
  /// Points every tracked handle whose target was cloned at the clone; others keep their target.
  void Remap();

 private:
  static std::uint64_t Key(ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; }
  static inline CloneContext* active_ = nullptr;
  CloneContext* outer_;
  std::unordered_set<ObjectId*> handles_;
  std::unordered_map<std::uint64_t, ObjectId> map_;
};

}  // namespace engine
