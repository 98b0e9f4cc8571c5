/*
 * Ties each object's lifetime to a registry slot, and forwards cloning and destroying to the
 * current Runtime, so those calls need one to exist.
 */
#include "engine/core/object.h"

#include "engine/core/runtime.h"

namespace engine {

Object::Object() : id_(ObjectRegistry::Add(this)) {}

// Delegates to the default constructor, so the copy registers under its own id; a shared id would
// be removed twice.
Object::Object(const Object&) : Object() {}

Object::~Object() { ObjectRegistry::Remove(id_); }

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
  return Runtime::Get()->Instantiate(original, parent, nullptr, nullptr);
}

GameObject* Object::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  return Runtime::Get()->Instantiate(original, parent, &position, &rotation);
}

void Object::Destroy(Object* object, float delay) { Runtime::Get()->Destroy(object, delay); }

void Object::DestroyImmediate(Object* object) { Runtime::Get()->DestroyImmediate(object); }

void Object::DontDestroyOnLoad(GameObject* object) { Runtime::Get()->DontDestroyOnLoad(object); }

}  // namespace engine
