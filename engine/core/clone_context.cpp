#include "engine/core/clone_context.h"

namespace engine {

CloneContext::CloneContext() : outer_(active_) { active_ = this; }

CloneContext::~CloneContext() { active_ = outer_; }

void CloneContext::Map(ObjectId original, ObjectId copy) { map_[Key(original)] = copy; }

void CloneContext::Remap() {
  // Stop tracking first: the writes below must not be seen as copies.
  active_ = outer_;
  for (ObjectId* handle : handles_) {
    auto it = map_.find(Key(*handle));
    if (it != map_.end()) *handle = it->second;
  }
  handles_.clear();
}

}  // namespace engine
