/*
 * Reads a reference in two steps. The shape of the JSON is checked at once, and null and template
 * references are assigned on the spot. An id may belong to an object further down the file, so its
 * lookup is handed to Defer and happens in RunDeferred, in the order id, path, component.
 */
#include "engine/reflect/reference_reader.h"

#include "engine/core/game_object.h"
#include "engine/reflect/json.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/template_library.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void ReferenceReader::Read(const JsonValue& node, ReadContext& context, std::function<void(Object*, ReadContext&)> assign) {
  const Json& json = AsJson(node);
  if (json.is_null()) {
    assign(nullptr, context);
    return;
  }
  if (!json.is_object()) context.Fail("expects a reference: null, {\"ref\": id} or {\"template\": path}");
  if (json.contains("template")) {
    if (json.size() != 1 || !json["template"].is_string()) context.Fail("a template reference is {\"template\": \"path\"}");
    if (context.templates == nullptr) context.Fail("templates cannot be referenced here");
    // The root comes from the library, not from this file's ids, so nothing has to wait and assign
    // runs before Read returns.
    GameObject& root = context.templates->Get(json["template"].get<std::string>(), &context);
    assign(&root, context);
    return;
  }
  const auto ref = json.find("ref");
  if (ref == json.end() || !ref->is_number_integer()) context.Fail("expects a reference: {\"ref\": id}");
  std::string path;
  std::string component;
  for (const auto& [key, value] : json.items()) {
    if (key == "ref") continue;
    if (key == "path" && value.is_string()) {
      path = value.get<std::string>();
    } else if (key == "component" && value.is_string()) {
      component = value.get<std::string>();
    } else {
      context.Fail("a reference has \"ref\" and optionally \"path\" and \"component\" (strings), not \"" + key + "\"");
    }
  }
  const std::int64_t id = ref->get<std::int64_t>();
  // Holds its own copies, because the locals of Read are gone when this runs. With id 7, path
  // "Body/Wheel" and a component type, it finds object 7, then the object at that path, then the
  // component on it.
  context.Defer([id, path, component, assign = std::move(assign)](ReadContext& c) {
    Object* target = c.FindId(id);
    if (target == nullptr) c.Fail("no object or component in this file has the id " + std::to_string(id));
    if (!path.empty()) {
      GameObject* object = dynamic_cast<GameObject*>(target);
      if (object == nullptr) c.Fail("a reference with a path starts at an object, and " + std::to_string(id) + " is a component");
      Transform* found = object->transform().Find(path);
      if (found == nullptr) c.Fail("'" + object->name() + "' has no child at '" + path + "'");
      target = &found->gameObject();
    }
    if (!component.empty()) {
      const TypeInfo* type = TypeRegistry::Find(component);
      if (type == nullptr || !type->isComponent()) c.Fail("there is no component type '" + component + "'");
      GameObject* object = dynamic_cast<GameObject*>(target);
      // The cast is unchecked: a registered id must belong to a GameObject or a Component, the two
      // kinds SceneReader registers. A component stands for its object here, and the search starts
      // at that object's first slot.
      if (object == nullptr) object = &static_cast<Component*>(target)->gameObject();
      Component* match = nullptr;
      for (std::size_t i = 0; i < object->componentCount() && match == nullptr; ++i) {
        Component* candidate = object->GetComponentAt(i);
        if (type->IsInstance(*candidate)) match = candidate;
      }
      if (match == nullptr) c.Fail("'" + object->name() + "' has no " + component);
      target = match;
    }
    assign(target, c);
  });
}

}  // namespace engine
