// TypeInfo: what the reflection knows of one registered class, a component or a plain struct: its
// name in the files, its base, how to make one, its fields (base fields first) and its methods.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/field_info.h"
#include "engine/reflect/json_value.h"
#include "engine/reflect/method_info.h"

namespace engine {

class ReadContext;
struct WriteContext;

class TypeInfo {
 public:
  struct Hooks {
    bool isComponent = false;
    std::optional<std::type_index> base;
    /// Components: a new instance, or null for an abstract type.
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    bool (*isInstance)(const Component&) = nullptr;
    Component::CloneFn clone = nullptr;
    /// Structs: a default instance and its deleter.
    void* (*createStruct)() = nullptr;
    void (*deleteStruct)(void*) = nullptr;
  };

  TypeInfo(std::string name, std::type_index type, Hooks hooks);
  ~TypeInfo();
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  bool isComponent() const { return hooks_.isComponent; }
  const TypeInfo* base() const;
  bool IsInstance(const Component& component) const { return hooks_.isInstance != nullptr && hooks_.isInstance(component); }
  /// Null for an abstract component type.
  std::unique_ptr<Component> CreateComponent() const;
  Component::CloneFn clone() const { return hooks_.clone; }
  /// Structs: a new default instance (null for components).
  std::shared_ptr<void> NewStruct() const;

  /// Every field, the base's first, in the order they were registered.
  const std::vector<const FieldInfo*>& fields() const;
  const FieldInfo* FindField(std::string_view name) const;
  /// Searches the bases too.
  const MethodInfo* FindMethod(std::string_view name) const;

  /// Sets the fields the JSON object names; an unknown name is an error.
  void ReadFields(const JsonValue& json, void* instance, ReadContext& context) const;
  /// Into the null node `out`: the fields whose value differs from a new instance's; every field
  /// when there is no default.
  void WriteFields(const void* instance, WriteContext& context, JsonValue& out) const;
  /// Into the null node `out`: the JSON of one field of `instance`.
  void WriteField(const FieldInfo& field, const void* instance, WriteContext& context, JsonValue& out) const;
  void CopyFields(const void* from, void* to) const;

  // Registration, used by TypeBuilder.
  FieldInfo& AddField(std::unique_ptr<FieldInfo> field);
  void AddMethod(MethodInfo method);

 private:
  struct Defaults;
  const Defaults& DefaultJson() const;

  std::string name_;
  std::type_index type_;
  Hooks hooks_;
  std::vector<std::unique_ptr<FieldInfo>> own_;
  std::vector<MethodInfo> methods_;
  mutable std::vector<const FieldInfo*> all_;
  mutable bool allReady_ = false;
  mutable std::unique_ptr<Defaults> defaults_;
};

}  // namespace engine
