/*
 * Keeps what is registered about one type and uses it to read, write and copy instances through
 * untyped pointers. The full field list, bases first, is built on the first call to fields() and
 * cached, and so is the JSON of a default instance, which lines up with that list by index.
 * ReadFields touches only the fields whose keys are in the file and WriteFields leaves out what
 * equals the default, so a file depends on the defaults staying the same.
 */
#include "engine/reflect/type_info.h"

#include "engine/reflect/json.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/type_registry.h"
#include "engine/reflect/write_context.h"

namespace engine {

// What a new instance writes for each field, in the order of fields().
struct TypeInfo::Defaults {
  std::vector<Json> fields;
};

TypeInfo::TypeInfo(std::string name, std::type_index type, Hooks hooks)
    : name_(std::move(name)), type_(type), hooks_(std::move(hooks)) {}

TypeInfo::~TypeInfo() = default;

const TypeInfo* TypeInfo::base() const { return hooks_.base ? TypeRegistry::Find(*hooks_.base) : nullptr; }

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
  return hooks_.createComponent != nullptr ? hooks_.createComponent() : nullptr;
}

std::shared_ptr<void> TypeInfo::NewStruct() const {
  if (hooks_.createStruct == nullptr) return nullptr;
  // The deleter goes in with the pointer, because a shared_ptr<void> made from a void pointer
  // cannot know how to delete the struct.
  return std::shared_ptr<void>(hooks_.createStruct(), hooks_.deleteStruct);
}

const std::vector<const FieldInfo*>& TypeInfo::fields() const {
  // Bases may register after their derived types (static initialisation order), so the list is
  // put together on first use, when every type is known.
  if (!allReady_) {
    all_.clear();
    if (const TypeInfo* b = base()) all_ = b->fields();
    for (const auto& field : own_) all_.push_back(field.get());
    allReady_ = true;
  }
  return all_;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  // Bases come first in the list, so a base's field wins over a derived one of the same name;
  // FindMethod goes the other way and finds the derived one.
  for (const FieldInfo* field : fields())
    if (field->name() == name) return field;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base()) {
    for (const MethodInfo& method : t->methods_)
      if (method.name() == name) return &method;
  }
  return nullptr;
}

void TypeInfo::ReadFields(const JsonValue& node, void* instance, ReadContext& context) const {
  const Json& json = AsJson(node);
  if (!json.is_object()) context.Fail("the fields of " + name_ + " are a JSON object");
  for (const auto& [key, value] : json.items()) {
    const FieldInfo* field = FindField(key);
    // Opened before the null check so that the error for an unknown key is raised inside that
    // key's scope too.
    ReadContext::FieldScope scope(context, key);
    if (field == nullptr) context.Fail(name_ + " has no field '" + key + "'");
    try {
      field->Read(AsValue(value), instance, context);
    } catch (const Json::exception& e) {
      // A reader that took a value without checking its kind: still the file's fault, named here.
      context.Fail(std::string("holds a value that cannot be used: ") + e.what());
    }
  }
}

const TypeInfo::Defaults& TypeInfo::DefaultJson() const {
  if (!defaults_) {
    defaults_ = std::make_unique<Defaults>();
    std::vector<Json>& values = defaults_->fields;
    // A default instance holds no references, so a reference never needs naming here.
    WriteContext context{[](const Object&, JsonValue&) {}};
    const std::vector<const FieldInfo*>& list = fields();
    if (hooks_.createComponent != nullptr) {
      std::unique_ptr<Component> fresh = hooks_.createComponent();
      // The same kind of pointer SceneWriter passes, the address of the Component.
      const void* owner = static_cast<Component*>(fresh.get());
      values.resize(list.size());
      for (std::size_t i = 0; i < list.size(); ++i) list[i]->Write(owner, context, AsValue(values[i]));
    } else if (hooks_.createStruct != nullptr) {
      void* fresh = hooks_.createStruct();
      values.resize(list.size());
      for (std::size_t i = 0; i < list.size(); ++i) list[i]->Write(fresh, context, AsValue(values[i]));
      hooks_.deleteStruct(fresh);
    }
  }
  return *defaults_;
}

void TypeInfo::WriteField(const FieldInfo& field, const void* instance, WriteContext& context, JsonValue& out) const {
  field.Write(instance, context, out);
}

void TypeInfo::WriteFields(const void* instance, WriteContext& context, JsonValue& node) const {
  Json& out = AsJson(node);
  out = Json::object();
  const std::vector<const FieldInfo*>& list = fields();
  const std::vector<Json>& defaults = DefaultJson().fields;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Json value;
    list[i]->Write(instance, context, AsValue(value));
    // A type with neither creation hook has no defaults, so all its fields are written. Otherwise,
    // if a new instance has speed 5, speed is left out while it is 5.
    if (i < defaults.size() && value == defaults[i]) continue;
    out[list[i]->name()] = std::move(value);
  }
}

void TypeInfo::CopyFields(const void* from, void* to) const {
  for (const FieldInfo* field : fields()) field->Copy(from, to);
}

FieldInfo& TypeInfo::AddField(std::unique_ptr<FieldInfo> field) {
  own_.push_back(std::move(field));
  // Both caches depend on the list and are rebuilt on next use. A derived type copies this list
  // into its own, so fields must be added before it first asks.
  allReady_ = false;
  defaults_.reset();
  return *own_.back();
}

void TypeInfo::AddMethod(MethodInfo method) { methods_.push_back(std::move(method)); }

}  // namespace engine
