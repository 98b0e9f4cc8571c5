/*
 * Keeps the shared list of live sources free of duplicates; removing an absent one does nothing.
 */
#include "engine/render/skinned_source.h"

#include <algorithm>

namespace engine {

void SkinnedSource::RegisterSkinned() {
  if (std::find(all_.begin(), all_.end(), this) == all_.end()) all_.push_back(this);
}

void SkinnedSource::UnregisterSkinned() { std::erase(all_, this); }

}  // namespace engine
