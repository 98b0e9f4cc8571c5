/*
 * Takes a root out in order; an unlisted object changes nothing.
 */
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

void Scene::RemoveRoot(GameObject* object) {
  auto it = std::find(roots_.begin(), roots_.end(), object);
  if (it != roots_.end()) roots_.erase(it);
}

}  // namespace engine
