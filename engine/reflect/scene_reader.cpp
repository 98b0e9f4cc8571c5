/*
 * Turns scene and template JSON into live objects. ReadScene and ReadTemplate check the outer
 * shape, then ReadObject walks down the tree, creating an object or template instance before it
 * reads the common values, the components and children, or the overrides. Work deferred in the
 * ReadContext on the way, such as id references, runs once the tree stands. roots_ holds what a
 * failure has to destroy, and depth_ limits the nesting. Keys outside the allowed lists are
 * refused, so a misspelt one stops the load instead of being ignored.
 */
#include "engine/reflect/scene_reader.h"

#include <algorithm>
#include <string_view>
#include <typeindex>

#include "engine/core/game_object.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/project_settings.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/scene_record.h"
#include "engine/reflect/template_library.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

// The node must already be known to be a JSON object, which the callers test first, since key()
// needs an object's iterator. `what` is the start of the error message.
void CheckKeys(const Json& node, std::initializer_list<std::string_view> allowed, const char* what, ReadContext& context) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) {
      std::string list;
      for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      context.Fail(std::string(what) + " has no key '" + key + "' (it takes " + list + ")");
    }
  }
}

// Levels of objects from `root` down, itself counted: what a template instance adds to the depth.
int Height(const Transform& root) {
  // An object without children counts 1; a root with a child and a grandchild counts 3.
  int below = 0;
  for (std::size_t i = 0; i < root.childCount(); ++i) below = std::max(below, Height(*root.GetChild(i)));
  return below + 1;
}

// A walk comparing the keys as they are: a find by a C string would make a string of the key for
// each call, and a level asks its thousands of objects for most of their keys.
const Json& Member(const Json& node, std::string_view key) {
  // One shared null stands for a missing key. The returned reference therefore stays valid, and
  // callers using Member treat an absent value and one written as null alike.
  static const Json kNull;
  if (!node.is_object()) return kNull;
  for (auto it = node.begin(); it != node.end(); ++it)
    if (it.key() == key) return *it;
  return kNull;
}

}  // namespace

std::vector<GameObject*> SceneReader::ReadScene(const Json& document, ReadContext& context, SceneRecord* record) {
  if (!document.is_object()) context.Fail("a scene file is a JSON object with \"objects\"");
  CheckKeys(document, {"objects"}, "a scene file", context);
  const Json& objects = Member(document, "objects");
  if (!objects.is_array()) context.Fail("a scene file has a list \"objects\"");
  SceneReader reader(context, record);
  // RunDeferred belongs inside the try: a reference can turn out to be unresolvable after the
  // whole tree exists, and the tree must then be destroyed too. The shape checks above need no
  // cleanup, as nothing has been created yet.
  try {
    for (const Json& node : objects) reader.roots_.push_back(reader.ReadObject(node, nullptr, false));
    context.RunDeferred();
  } catch (...) {
    reader.DestroyCreated();
    throw;
  }
  return reader.roots_;
}

GameObject* SceneReader::ReadTemplate(const Json& document, ReadContext& context, SceneRecord* record) {
  if (!document.is_object()) context.Fail("a template file is a JSON object with \"object\"");
  CheckKeys(document, {"object"}, "a template file", context);
  const Json& root = Member(document, "object");
  if (!root.is_object()) context.Fail("a template file has one root \"object\"");
  SceneReader reader(context, record);
  try {
    // The true applies to the root alone. ReadObject passes false for the children, which are
    // created under their parent like those of a scene.
    reader.roots_.push_back(reader.ReadObject(root, nullptr, true));
    context.RunDeferred();
  } catch (...) {
    reader.DestroyCreated();
    throw;
  }
  return reader.roots_.front();
}

// Listing the roots is enough, since the other objects hang below them. The newest goes first;
// after a failure in ReadObject that is the half-read root, still on the list.
void SceneReader::DestroyCreated() {
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) Object::DestroyImmediate(*it);
  roots_.clear();
}

GameObject* SceneReader::ReadObject(const Json& node, Transform* parent, bool templateRoot) {
  if (!node.is_object()) context_.Fail("an object is a JSON object");
  // Counts a level on entry and gives it back on leaving, also when Fail throws, so siblings start
  // from the same depth.
  struct Level {
    int& depth;
    explicit Level(int& d) : depth(++d) {}
    ~Level() { --depth; }
  } level(depth_);
  if (depth_ > kMaxDepth) context_.Fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
  const Json& nameJson = Member(node, "name");
  if (!nameJson.is_null() && !nameJson.is_string()) context_.Fail("an object's \"name\" is a string");
  // The presence of the key decides, not its value: "template": null is still an instance, and
  // ReadInstance refuses it, rather than a plain object with a stray key.
  const bool instance = node.contains("template");
  if (nameJson.is_null() && !instance) context_.Fail("an object needs a \"name\"");
  const std::string name = nameJson.is_string() ? nameJson.get<std::string>() : std::string();
  // An instance without a name appears in error paths under its template, for example as
  // ("cars/car1").
  ReadContext::ObjectScope scope(context_, name.empty() ? "(" + Member(node, "template").dump() + ")" : name);

  GameObject* object;
  if (instance) {
    if (templateRoot) context_.Fail("the root of a template cannot itself be a template instance");
    CheckKeys(node, {"id", "template", "name", "active", "layer", "tag", "transform", "overrides"},
              "a template instance", context_);
    object = ReadInstance(node, parent, name);
  } else {
    CheckKeys(node, {"id", "name", "active", "layer", "tag", "transform", "components", "children"}, "an object",
              context_);
    object = templateRoot ? GameObject::CreateTemplate(name)
             : parent != nullptr ? GameObject::Create(name, parent)
                                 : GameObject::Create(name);
  }
  // Until the object is complete it is on the list of what a failure frees.
  if (parent == nullptr) roots_.push_back(object);
  // The instance's root is counted in both depth_ and Height, hence the minus 1. At depth 250 a
  // template of height 7 gives 249 + 7 = 256 and passes; height 8 gives 257 and fails. The copy
  // already exists here, so a root must be on roots_ by now, while a nested one is reached through
  // its parent.
  if (instance && depth_ - 1 + Height(object->transform()) > kMaxDepth)
    context_.Fail("with the objects of its template, objects are nested more than " + std::to_string(kMaxDepth) +
                  " deep");
  // Comes before the overrides, so an override with an empty path, which targets this same object,
  // has the last word over the instance's own values.
  ReadCommon(node, *object);
  if (instance) {
    ReadOverrides(Member(node, "overrides"), *object);
  } else {
    ReadComponents(Member(node, "components"), *object);
    const Json& children = Member(node, "children");
    if (!children.is_null() && !children.is_array()) context_.Fail("\"children\" is a list of objects");
    if (children.is_array()) {
      for (const Json& child : children) ReadObject(child, &object->transform(), false);
    }
  }
  // Without the pop the root would be on the list twice once the caller adds it, and a later
  // failure would destroy it twice.
  if (parent == nullptr) roots_.pop_back();  // the caller lists it in order
  return object;
}

GameObject* SceneReader::ReadInstance(const Json& node, Transform* parent, const std::string& name) {
  const Json& path = Member(node, "template");
  if (!path.is_string()) context_.Fail("\"template\" is a template path");
  if (context_.templates == nullptr) context_.Fail("templates cannot be used here");
  GameObject& original = context_.templates->Get(path.get<std::string>(), &context_);
  GameObject* copy = parent != nullptr ? Object::Instantiate(original, parent) : Object::Instantiate(original);
  // A "name" that is missing or empty falls back to the name of the template's root.
  copy->SetName(name.empty() ? original.name() : name);
  if (record_ != nullptr) record_->SetInstance(*copy, path.get<std::string>());
  return copy;
}

// The id is optional, and an object without one cannot be the target of a "ref". A repeated id
// fails in AddId before the record hears of it.
void SceneReader::ReadId(const Json& node, Object& target) {
  const Json& id = Member(node, "id");
  if (id.is_null()) return;
  if (!id.is_number_integer() || id.get<std::int64_t>() <= 0) context_.Fail("an \"id\" is a whole number above 0");
  context_.AddId(id.get<std::int64_t>(), target);
  if (record_ != nullptr) record_->SetFileId(target, id.get<std::int64_t>());
}

// Serves plain objects, instances and overrides alike. A value that is absent leaves the object
// untouched, which lets an instance keep what its template set. Overrides never reach the id:
// their CheckKeys list has no "id", so ReadId finds nothing.
void SceneReader::ReadCommon(const Json& node, GameObject& object) {
  ReadId(node, object);
  if (const Json& active = Member(node, "active"); !active.is_null()) {
    if (!active.is_boolean()) context_.Fail("\"active\" is true or false");
    object.SetActive(active.get<bool>());
  }
  if (const Json& layer = Member(node, "layer"); !layer.is_null()) {
    int index = -1;
    if (layer.is_number_integer()) {
      const auto n = layer.get<std::int64_t>();
      // The range is tested on the 64-bit value before narrowing, because a number such as
      // 4294967296 could otherwise turn into layer 0. Everything unusable becomes -1 and ends in
      // the one Fail below, as does a layer name when the context has no project.
      index = n >= 0 && n <= 31 ? int(n) : -1;
    } else if (layer.is_string() && context_.project != nullptr) {
      index = context_.project->LayerIndex(layer.get<std::string>());
    }
    if (index < 0) context_.Fail("\"layer\" " + layer.dump() + " is neither a layer name of the project nor 0..31");
    object.SetLayer(index);
  }
  if (const Json& tag = Member(node, "tag"); !tag.is_null()) {
    if (!tag.is_string()) context_.Fail("\"tag\" is a string");
    object.SetTag(tag.get<std::string>());
  }
  if (const Json& transform = Member(node, "transform"); !transform.is_null()) ReadTransform(transform, object);
}

void SceneReader::ReadTransform(const Json& json, GameObject& object) {
  if (!json.is_object()) context_.Fail("\"transform\" is an object with position, rotation and scale");
  CheckKeys(json, {"position", "rotation", "scale"}, "a transform", context_);
  Transform& t = object.transform();
  // The three parts are independent: one that is left out keeps the object's current value, which
  // on an instance is the template's. The locals start at zero, the identity rotation (w comes
  // first) and scale one.
  if (const Json& p = Member(json, "position"); !p.is_null()) {
    ReadContext::FieldScope scope(context_, "transform.position");
    glm::vec3 v(0.0f);
    TypeOf<glm::vec3>().Read(AsValue(p), &v, context_);
    t.SetLocalPosition(v);
  }
  if (const Json& r = Member(json, "rotation"); !r.is_null()) {
    ReadContext::FieldScope scope(context_, "transform.rotation");
    glm::quat q(1, 0, 0, 0);
    TypeOf<glm::quat>().Read(AsValue(r), &q, context_);
    t.SetLocalRotation(q);
  }
  if (const Json& s = Member(json, "scale"); !s.is_null()) {
    ReadContext::FieldScope scope(context_, "transform.scale");
    glm::vec3 v(1.0f);
    TypeOf<glm::vec3>().Read(AsValue(s), &v, context_);
    t.SetLocalScale(v);
  }
}

void SceneReader::ReadComponents(const Json& list, GameObject& object) {
  if (list.is_null()) return;
  if (!list.is_array()) context_.Fail("\"components\" is a list");
  for (const Json& node : list) {
    if (!node.is_object()) context_.Fail("a component is a JSON object with \"type\"");
    const Json& typeName = Member(node, "type");
    if (!typeName.is_string()) context_.Fail("a component needs a \"type\"");
    const std::string name = typeName.get<std::string>();
    ReadContext::FieldScope scope(context_, name);
    CheckKeys(node, {"type", "id", "fields"}, "a component", context_);
    if (name == "Transform") context_.Fail("the Transform is given as the object's \"transform\"");
    const TypeInfo* type = TypeRegistry::Find(name);
    if (type == nullptr || !type->isComponent()) context_.Fail("there is no component type '" + name + "'");
    // The unique_ptr owns the component until AttachComponent takes it over. If a field or the id
    // is bad, the component is freed here, as it is not yet on the object and DestroyCreated could
    // not reach it. The id has to be read before the move, which leaves the pointer empty.
    std::unique_ptr<Component> component = type->CreateComponent();
    if (component == nullptr) context_.Fail(name + " is abstract and cannot be placed on an object");
    if (const Json& fields = Member(node, "fields"); !fields.is_null()) type->ReadFields(AsValue(fields), component.get(), context_);
    ReadId(node, *component);
    object.AttachComponent(std::move(component), type->clone());
  }
}

// Applies the entries in list order to an instance that is already built. A later entry for the
// same object replaces the values of an earlier one, and a rename is already in effect when the
// next path is looked up.
void SceneReader::ReadOverrides(const Json& list, GameObject& root) {
  if (list.is_null()) return;
  if (!list.is_array()) context_.Fail("\"overrides\" is a list");
  for (const Json& entry : list) {
    if (!entry.is_object()) context_.Fail("an override is a JSON object with \"path\"");
    CheckKeys(entry, {"path", "name", "active", "layer", "tag", "transform", "components"}, "an override", context_);
    const Json& pathJson = Member(entry, "path");
    if (!pathJson.is_null() && !pathJson.is_string()) context_.Fail("an override's \"path\" is a string");
    const std::string path = pathJson.is_string() ? pathJson.get<std::string>() : std::string();
    GameObject* target = &root;
    if (!path.empty()) {
      Transform* found = root.transform().Find(path);
      if (found == nullptr) context_.Fail("the template has no child '" + path + "'");
      target = &found->gameObject();
    }
    ReadContext::ObjectScope scope(context_, path.empty() ? "." : path);
    if (const Json& name = Member(entry, "name"); !name.is_null()) {
      if (!name.is_string()) context_.Fail("\"name\" is a string");
      target->SetName(name.get<std::string>());
    }
    ReadCommon(entry, *target);
    const Json& components = Member(entry, "components");
    if (components.is_null()) continue;
    if (!components.is_array()) context_.Fail("\"components\" is a list");
    for (const Json& node : components) {
      if (!node.is_object() || !Member(node, "type").is_string()) context_.Fail("a component override needs a \"type\"");
      CheckKeys(node, {"type", "index", "fields"}, "a component override", context_);
      const std::string name = Member(node, "type").get<std::string>();
      ReadContext::FieldScope fieldScope(context_, name);
      const TypeInfo* type = TypeRegistry::Find(name);
      if (type == nullptr || !type->isComponent()) context_.Fail("there is no component type '" + name + "'");
      const Json& indexJson = Member(node, "index");
      // An absent index means 0, the first component of that type.
      const std::int64_t index = indexJson.is_number_integer() ? indexJson.get<std::int64_t>() : 0;
      Component* match = nullptr;
      std::int64_t seen = 0;
      // Counts components whose exact type matches; a derived type does not count, and slot 0 is
      // skipped. With slots X, A, B, A and index 1 for type A, slot 1 raises seen to 1, slot 2
      // leaves it, and slot 3 matches. The type test must stand before seen++, or other types
      // would be counted too. An index that is negative or too high matches nothing and fails
      // below.
      for (std::size_t i = 1; i < target->componentCount() && match == nullptr; ++i) {
        Component* candidate = target->GetComponentAt(i);
        if (std::type_index(typeid(*candidate)) == type->type() && seen++ == index) match = candidate;
      }
      if (match == nullptr) context_.Fail("the template's object has no " + name + " number " + std::to_string(index));
      // The component is already attached, so its fields are written in place, and there is
      // nothing to create or hand over as in ReadComponents.
      if (const Json& fields = Member(node, "fields"); !fields.is_null()) type->ReadFields(AsValue(fields), match, context_);
    }
  }
}

}  // namespace engine
