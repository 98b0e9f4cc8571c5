// SceneRecord: what reading a file remembers so that writing it back gives the same file: the id
// each object and component had, and which objects are instances of which template.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

class Object;
class GameObject;

class SceneRecord {
 public:
  void SetFileId(const Object& object, std::int64_t id);
  std::optional<std::int64_t> FileId(const Object& object) const;
  std::int64_t largestId() const { return largestId_; }

  void SetInstance(const GameObject& root, std::string templatePath);
  /// The template path when `object` is the root of a template instance, else null.
  const std::string* InstanceOf(const GameObject& object) const;

 private:
  static std::uint64_t Key(const Object& object);
  std::unordered_map<std::uint64_t, std::int64_t> ids_;
  std::unordered_map<std::uint64_t, std::string> instances_;
  std::int64_t largestId_ = 0;
};

}  // namespace engine
