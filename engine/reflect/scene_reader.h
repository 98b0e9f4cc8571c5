// SceneReader: builds objects from the JSON of a scene file ({"objects": [...]}) or a template file
// ({"object": {...}}): names, active flags, layers, tags, transforms, components with their fields,
// children, and template instances with overrides. The first error stops the read and frees every
// object it made, so there is never half a scene.
#pragma once

#include <vector>

#include "engine/reflect/json.h"

namespace engine {

class GameObject;
class Object;
class ReadContext;
class SceneRecord;
class Transform;

class SceneReader {
 public:
  /// Objects inside each other, those inside template instances included: far deeper than any
  /// level is built, and shallow enough that the recursive walks over a hierarchy stay clear of the
  /// stack's end.
  static constexpr int kMaxDepth = 256;

  /// The roots land in the scene that is being built (or the active one). Throws LoadError.
  static std::vector<GameObject*> ReadScene(const Json& document, ReadContext& context, SceneRecord* record);
  /// The root lands outside every scene, as a template. Throws LoadError.
  static GameObject* ReadTemplate(const Json& document, ReadContext& context, SceneRecord* record);

 private:
  SceneReader(ReadContext& context, SceneRecord* record) : context_(context), record_(record) {}
  GameObject* ReadObject(const Json& node, Transform* parent, bool templateRoot);
  GameObject* ReadInstance(const Json& node, Transform* parent, const std::string& name);
  void ReadId(const Json& node, Object& target);
  void ReadCommon(const Json& node, GameObject& object);
  void ReadComponents(const Json& list, GameObject& object);
  void ReadOverrides(const Json& list, GameObject& root);
  void ReadTransform(const Json& json, GameObject& object);
  void DestroyCreated();

  ReadContext& context_;
  SceneRecord* record_;
  std::vector<GameObject*> roots_;
  int depth_ = 0;  // objects of this file around the one being read, itself included
};

}  // namespace engine
