// Object: the base of everything a handle can point at (game objects and components). It owns the
// object's registry slot, and carries the engine-wide object operations: cloning and destroying.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object_registry.h"

namespace engine {

class GameObject;
class Transform;

class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

  /// Deep copy of `original` and its children with every component; handles that point inside the
  /// original point at the copy, others are kept. The copy's root is named name + "(Clone)". It
  /// lands in the active scene, under `parent` when given; if active, its Awake and OnEnable run here.
  static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent = nullptr);
  /// Destroys a game object (with its children) or a component: it leaves the physics world when the
  /// delay has passed (at once for 0), and is freed at the end of that frame.
  static void Destroy(Object* object, float delay = 0.0f);
  /// Frees at once, without waiting for the end of the frame; for level-building tools only.
  static void DestroyImmediate(Object* object);
  /// Moves a root object to the persistent scene, which no scene load removes.
  static void DontDestroyOnLoad(GameObject* object);

 protected:
  Object();
  // A copy is a new object with its own slot.
  Object(const Object&);

 private:
  ObjectId id_;
};

}  // namespace engine
