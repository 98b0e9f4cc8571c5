/*
 * Turns live objects into JSON in three passes over the same tree. Collect notes which objects
 * belong to the file and which sit inside a template instance; Prepare writes component fields, or
 * an instance's overrides, into prepared_; Build puts the nodes together and moves that JSON out.
 * Fields go through context_, whose callback leads to Reference and on to IdOf, so ids are handed
 * out while fields are written and Build can then tell which objects need one. The maps are keyed
 * by address, so the tree must stay unchanged during a write.
 */
#include "engine/reflect/scene_writer.h"

#include <cstdint>
#include <typeindex>

#include "engine/core/game_object.h"
#include "engine/reflect/project_settings.h"
#include "engine/reflect/scene_record.h"
#include "engine/reflect/template_library.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

Json ValueJson(const ValueType& type, const void* value, WriteContext& context) {
  Json out;
  type.Write(value, context, AsValue(out));
  return out;
}

Json FieldJson(const FieldInfo& field, const void* owner, WriteContext& context) {
  Json out;
  field.Write(owner, context, AsValue(out));
  return out;
}

Json TransformJson(const Transform& t, WriteContext& context) {
  Json out = Json::object();
  const Json position = ValueJson(TypeOf<glm::vec3>(), &t.localPosition(), context);
  const Json rotation = ValueJson(TypeOf<glm::quat>(), &t.localRotation(), context);
  const Json scale = ValueJson(TypeOf<glm::vec3>(), &t.localScale(), context);
  // A missing key stands for the default, which CommonFields relies on when it compares two of
  // these objects. The rotation test needs the quaternion's writer to give three numbers; with
  // four it would never match.
  if (position != Json::array({0.0, 0.0, 0.0})) out["position"] = position;
  if (rotation != Json::array({0.0, 0.0, 0.0})) out["rotation"] = rotation;
  if (scale != Json::array({1.0, 1.0, 1.0})) out["scale"] = scale;
  return out;
}

const TypeInfo& InfoOf(const Component& component) {
  // typeid looks at the object behind the reference, so the lookup uses the component's most
  // derived type and not Component.
  const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(component)));
  if (info == nullptr) {
    throw std::runtime_error(std::string("the component type ") + typeid(component).name() + " on '" +
                             component.name() + "' is not registered, so it cannot be saved");
  }
  return *info;
}

}  // namespace

Json SceneWriter::WriteScene(const std::vector<GameObject*>& roots) {
  context_.reference = [this](const Object& target, JsonValue& out) { AsJson(out) = Reference(target); };
  // New ids start above every recorded one: with 41 as the largest, the first new id is 42.
  if (record_ != nullptr) nextId_ = record_->largestId() + 1;
  // Each pass finishes for every root before the next begins. A field in the first root may refer
  // to an object in the last, so all must be collected before a reference is resolved, and all
  // references resolved before Build looks for ids.
  for (GameObject* root : roots) Collect(*root, nullptr, "");
  for (GameObject* root : roots) Prepare(*root);
  Json objects = Json::array();
  for (GameObject* root : roots) objects.push_back(Build(*root));
  return Json{{"objects", std::move(objects)}};
}

Json SceneWriter::WriteTemplate(const GameObject& root) {
  context_.reference = [this](const Object& target, JsonValue& out) { AsJson(out) = Reference(target); };
  if (record_ != nullptr) nextId_ = record_->largestId() + 1;
  Collect(root, nullptr, "");
  // The template's own root is a plain object here, even though the library knows it by path.
  Prepare(root);
  return Json{{"object", Build(root)}};
}

void SceneWriter::Collect(const GameObject& object, const GameObject* instanceRoot, const std::string& path) {
  // Only the outermost instance counts: below it instanceRoot is set, so a nested instance is
  // treated as a plain part of the outer one. The root's components are left out of inFile_, which
  // makes Reference name them by type beside the root's id.
  if (instanceRoot == nullptr && record_ != nullptr && record_->InstanceOf(object) != nullptr) {
    inFile_[&object] = true;
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
      const GameObject& child = object.transform().GetChild(i)->gameObject();
      Collect(child, &object, child.name());
    }
    return;
  }
  if (instanceRoot != nullptr) {
    inside_[&object] = {instanceRoot, path};
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
      const GameObject& child = object.transform().GetChild(i)->gameObject();
      Collect(child, instanceRoot, path + "/" + child.name());
    }
    return;
  }
  inFile_[&object] = true;
  for (std::size_t i = 0; i < object.componentCount(); ++i) inFile_[object.GetComponentAt(i)] = true;
  for (std::size_t i = 0; i < object.transform().childCount(); ++i)
    Collect(object.transform().GetChild(i)->gameObject(), nullptr, "");
}

std::int64_t SceneWriter::IdOf(const Object& object) {
  // A second reference to the same object must get the same id, so the first answer is kept.
  // Below, 0 means no id yet, and a recorded 0 is replaced by a new one as well.
  if (const auto it = ids_.find(&object); it != ids_.end()) return it->second;
  std::int64_t id = 0;
  if (record_ != nullptr) {
    if (auto kept = record_->FileId(object)) id = *kept;
  }
  if (id == 0) id = nextId_++;
  ids_[&object] = id;
  return id;
}

Json SceneWriter::Reference(const Object& target) {
  const GameObject* object = dynamic_cast<const GameObject*>(&target);
  // Whatever is not a GameObject is cast to Component without a check, so a target has to be one
  // of the two.
  const Component* component = object == nullptr ? static_cast<const Component*>(&target) : nullptr;
  if (object == nullptr) object = &component->gameObject();
  const bool isTransform = component != nullptr && dynamic_cast<const Transform*>(component) != nullptr;
  if (templates_ != nullptr) {
    // A loaded template's root is named by path only when it is not itself being saved; otherwise
    // inFile_ holds it and it gets a ref like its neighbours.
    if (const std::string* path = templates_->PathOf(*object); path != nullptr && inFile_.count(object) == 0) {
      return Json{{"template", *path}};
    }
  }
  Json out;
  if (const auto inside = inside_.find(object); inside != inside_.end()) {
    out = Json{{"ref", IdOf(*inside->second.root)}, {"path", inside->second.path}};
  } else if (inFile_.count(object) != 0 && (component == nullptr || isTransform || inFile_.count(component) == 0)) {
    out = Json{{"ref", IdOf(*object)}};
  } else if (component != nullptr && inFile_.count(component) != 0) {
    return Json{{"ref", IdOf(*component)}};
  } else {
    throw std::runtime_error("a reference leads to '" + object->name() + "', which is not among the saved objects");
  }
  // A Light on Body inside instance 7 becomes ref 7, path Body, component Light, while Body's
  // transform gives the same JSON as Body.
  if (component != nullptr && !isTransform) out["component"] = InfoOf(*component).name();
  return out;
}

void SceneWriter::Prepare(const GameObject& object) {
  if (record_ != nullptr && record_->InstanceOf(object) != nullptr) {
    const std::string& path = *record_->InstanceOf(object);
    if (templates_ == nullptr) throw std::runtime_error("'" + object.name() + "' is a template instance, but no templates are at hand");
    const GameObject& original = const_cast<TemplateLibrary*>(templates_)->Get(path);
    prepared_[&object] = Overrides(object, original);
    return;
  }
  Json components = Json::array();
  // Component 0 gets no entry here; the transform is written by CommonFields. Build reads this
  // array by position, so both loops must start at the same component and this one must push
  // exactly one node for each.
  for (std::size_t i = 1; i < object.componentCount(); ++i) {
    const Component& component = *object.GetComponentAt(i);
    const TypeInfo& info = InfoOf(component);
    Json fields;
    info.WriteFields(&component, context_, AsValue(fields));
    Json node{{"type", info.name()}};
    if (!fields.empty()) node["fields"] = std::move(fields);
    components.push_back(std::move(node));
  }
  prepared_[&object] = std::move(components);
  for (std::size_t i = 0; i < object.transform().childCount(); ++i) Prepare(object.transform().GetChild(i)->gameObject());
}

// With no compareTo the object is measured against fixed defaults: active, layer 0, tag Untagged.
// With one, the template's values take their place, so an active instance of an inactive template
// does write active as true.
Json SceneWriter::CommonFields(const GameObject& object, bool withName, const GameObject* compareTo) {
  Json out = Json::object();
  if (withName && (compareTo == nullptr || object.name() != compareTo->name())) out["name"] = object.name();
  if (object.activeSelf() != (compareTo == nullptr || compareTo->activeSelf())) out["active"] = object.activeSelf();
  if (object.layer() != (compareTo != nullptr ? compareTo->layer() : 0)) {
    const std::string& name = project_ != nullptr ? project_->LayerName(object.layer()) : std::string();
    out["layer"] = name.empty() ? Json(object.layer()) : Json(name);
  }
  if (object.tag() != (compareTo != nullptr ? compareTo->tag() : std::string("Untagged"))) out["tag"] = object.tag();
  Json transform = TransformJson(object.transform(), context_);
  if (compareTo != nullptr) {
    const Json original = TransformJson(compareTo->transform(), context_);
    // An override names only what differs; a value back at the default still differs from the template.
    Json diff = Json::object();
    for (const char* key : {"position", "rotation", "scale"}) {
      const Json a = transform.contains(key) ? transform[key] : Json();
      const Json b = original.contains(key) ? original[key] : Json();
      if (a != b) {
        const Json fallback = std::string(key) == "scale" ? Json::array({1.0, 1.0, 1.0}) : Json::array({0.0, 0.0, 0.0});
        // TransformJson drops defaults, so a dropped key has to be put back: with the template at
        // [5,0,0] and the instance at [0,0,0], a is null and b is [5,0,0], and without the
        // fallback the diff would hold a null.
        diff[key] = a.is_null() ? fallback : a;
      }
    }
    transform = std::move(diff);
  }
  if (!transform.empty()) out["transform"] = std::move(transform);
  return out;
}

Json SceneWriter::Build(const GameObject& object) {
  Json node = Json::object();
  // An object that no written reference leads to has no entry in ids_ and gets no id key. The test
  // uses count because operator[] would add an id of 0 for each object asked about.
  const bool hasId = ids_.count(&object) != 0;
  if (hasId) node["id"] = ids_[&object];
  Json& prepared = prepared_[&object];
  if (record_ != nullptr && record_->InstanceOf(object) != nullptr) {
    const std::string& path = *record_->InstanceOf(object);
    const GameObject& original = const_cast<TemplateLibrary*>(templates_)->Get(path);
    node["template"] = path;
    if (object.name() != original.name()) node["name"] = object.name();
    Json common = CommonFields(object, false, &original);
    for (auto& [key, value] : common.items()) node[key] = value;
    if (!prepared.empty()) node["overrides"] = std::move(prepared);
    return node;
  }
  node["name"] = object.name();
  Json common = CommonFields(object, false, nullptr);
  for (auto& [key, value] : common.items()) node[key] = value;
  Json components = Json::array();
  for (std::size_t i = 1; i < object.componentCount(); ++i) {
    const Component& component = *object.GetComponentAt(i);
    // Component 1 is at prepared[0]. Its fields are moved out, so a node can be built from
    // prepared_ only once.
    Json& written = prepared[i - 1];
    Json entry{{"type", written["type"]}};
    if (const auto id = ids_.find(&component); id != ids_.end()) entry["id"] = id->second;
    if (written.contains("fields")) entry["fields"] = std::move(written["fields"]);
    components.push_back(std::move(entry));
  }
  if (!components.empty()) node["components"] = std::move(components);
  Json children = Json::array();
  for (std::size_t i = 0; i < object.transform().childCount(); ++i)
    children.push_back(Build(object.transform().GetChild(i)->gameObject()));
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

void SceneWriter::MapTrees(const GameObject& original, const GameObject& copy,
                           std::unordered_map<const Object*, const Object*>& map) {
  map[&original] = &copy;
  // Pairs by position and stops at the shorter list, because this runs before Diff has checked
  // that the shapes agree.
  for (std::size_t i = 0; i < original.componentCount() && i < copy.componentCount(); ++i)
    map[original.GetComponentAt(i)] = copy.GetComponentAt(i);
  for (std::size_t i = 0; i < original.transform().childCount() && i < copy.transform().childCount(); ++i)
    MapTrees(original.transform().GetChild(i)->gameObject(), copy.transform().GetChild(i)->gameObject(), map);
}

Json SceneWriter::Overrides(const GameObject& instance, const GameObject& original) {
  std::unordered_map<const Object*, const Object*> map;
  MapTrees(original, instance, map);
  Json out = Json::array();
  Diff(instance, original, "", out, map);
  return out;
}

void SceneWriter::Diff(const GameObject& a, const GameObject& b, const std::string& path, Json& out,
                       std::unordered_map<const Object*, const Object*>& map) {
  if (a.componentCount() != b.componentCount() || a.transform().childCount() != b.transform().childCount()) {
    throw std::runtime_error("'" + a.name() + "' no longer has the shape of its template, so it cannot be saved as an instance");
  }
  Json entry = Json::object();
  // The instance root's common fields go on its own node in Build, so its entry has neither them
  // nor a path.
  if (!path.empty()) {
    entry["path"] = path;
    Json common = CommonFields(a, true, &b);
    for (auto& [key, value] : common.items()) entry[key] = value;
  }
  // The template's values are written as if they were the instance's: its references inside the
  // template become references to the matching parts of the instance.
  // Compared by what they point at; ids are given out only to references that are written.
  WriteContext probe{[](const Object& target, JsonValue& out) { AsJson(out) = reinterpret_cast<std::uintptr_t>(&target); }};
  // If a template's component points at its own Wheel, that address is replaced by the instance's
  // Wheel, so an untouched reference compares equal. Targets outside the template are not in the
  // map and stay as they are.
  WriteContext translated{[&map](const Object& target, JsonValue& out) {
    const auto it = map.find(&target);
    AsJson(out) = reinterpret_cast<std::uintptr_t>(it != map.end() ? it->second : &target);
  }};
  Json components = Json::array();
  std::unordered_map<std::string, int> seen;
  for (std::size_t i = 1; i < a.componentCount(); ++i) {
    const Component& ca = *a.GetComponentAt(i);
    const Component& cb = *b.GetComponentAt(i);
    const TypeInfo& info = InfoOf(ca);
    if (&InfoOf(cb) != &info) throw std::runtime_error("'" + a.name() + "' no longer has the components of its template");
    // Counts components of one type: of two Lights the first has no index and the second gets 1.
    const int index = seen[info.name()]++;
    Json fields = Json::object();
    for (const FieldInfo* field : info.fields()) {
      // Each field is compared with the template, not with its type's default, so a value set back
      // to the default is still written when the template has another.
      if (FieldJson(*field, &ca, probe) != FieldJson(*field, &cb, translated)) fields[field->name()] = FieldJson(*field, &ca, context_);
    }
    if (fields.empty()) continue;
    Json node{{"type", info.name()}};
    if (index > 0) node["index"] = index;
    node["fields"] = std::move(fields);
    components.push_back(std::move(node));
  }
  if (!components.empty()) entry["components"] = std::move(components);
  // An entry below the root starts with its path, so one key means nothing differs; at the root
  // nothing is added first, and a single key is enough.
  if (entry.size() > (path.empty() ? 0u : 1u)) out.push_back(std::move(entry));
  for (std::size_t i = 0; i < a.transform().childCount(); ++i) {
    const GameObject& child = a.transform().GetChild(i)->gameObject();
    Diff(child, b.transform().GetChild(i)->gameObject(), path.empty() ? child.name() : path + "/" + child.name(), out, map);
  }
}

}  // namespace engine
