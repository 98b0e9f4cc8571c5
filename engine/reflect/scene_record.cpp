/*
 * Two hash maps, one for file ids and one for template paths, hang on a key made from an object's
 * id, so the record holds no pointer to the object.
 */
#include "engine/reflect/scene_record.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

std::uint64_t SceneRecord::Key(const Object& object) {
  const ObjectId id = object.id();
  // Index 3 with generation 2 gives 0x300000002, so a change in either half gives another key.
  return (std::uint64_t(id.index) << 32) | id.generation;
}

void SceneRecord::SetFileId(const Object& object, std::int64_t id) {
  ids_[Key(object)] = id;
  largestId_ = std::max(largestId_, id);
}

std::optional<std::int64_t> SceneRecord::FileId(const Object& object) const {
  const auto it = ids_.find(Key(object));
  if (it == ids_.end()) return std::nullopt;
  return it->second;
}

void SceneRecord::SetInstance(const GameObject& root, std::string templatePath) {
  instances_[Key(root)] = std::move(templatePath);
}

const std::string* SceneRecord::InstanceOf(const GameObject& object) const {
  const auto it = instances_.find(Key(object));
  return it != instances_.end() ? &it->second : nullptr;
}

}  // namespace engine
