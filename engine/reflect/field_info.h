// FieldInfo: one reflected field of a component or struct: its name in the files and how to reach
// it on an instance. Instances are passed as void*: a Component* for components, the struct itself
// for plain structs, so base-class fields work through the same pointer.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/reflect/json_value.h"
#include "engine/reflect/value_type.h"

namespace engine {

class ReadContext;
struct WriteContext;

class FieldInfo {
 public:
  FieldInfo(std::string name, const ValueType& type) : name_(std::move(name)), type_(type) {}
  virtual ~FieldInfo() = default;

  const std::string& name() const { return name_; }
  const ValueType& type() const { return type_; }

  virtual void Read(const JsonValue& json, void* owner, ReadContext& context) const = 0;
  /// Fills in the null node `out`, as ValueType::Write does.
  virtual void Write(const void* owner, WriteContext& context, JsonValue& out) const = 0;
  virtual void Copy(const void* from, void* to) const = 0;

  /// The owner pointer convention above, as the owner's own type.
  template <class T> static T* Owner(void* owner) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(static_cast<Component*>(owner));
    } else {
      return static_cast<T*>(owner);
    }
  }
  template <class T> static const T* Owner(const void* owner) { return Owner<T>(const_cast<void*>(owner)); }

 private:
  std::string name_;
  const ValueType& type_;
};

/// A data member, reached directly (so references inside it can be filled in after the read).
template <class T, class V>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string name, const ValueType& type, V T::*member) : FieldInfo(std::move(name), type), member_(member) {}
  void Read(const JsonValue& json, void* owner, ReadContext& context) const override {
    type().Read(json, &(Owner<T>(owner)->*member_), context);
  }
  void Write(const void* owner, WriteContext& context, JsonValue& out) const override {
    type().Write(&(Owner<T>(owner)->*member_), context, out);
  }
  void Copy(const void* from, void* to) const override {
    type().Copy(&(Owner<T>(from)->*member_), &(Owner<T>(to)->*member_));
  }

 private:
  V T::*member_;
};

/// A value behind a getter and a setter (an enabled flag whose setter runs callbacks). Plain values
/// only: a reference could not be filled in later through a setter.
template <class T, class V, class Getter, class Setter>
class PropertyField final : public FieldInfo {
 public:
  PropertyField(std::string name, const ValueType& type, Getter get, Setter set)
      : FieldInfo(std::move(name), type), get_(get), set_(set) {}
  void Read(const JsonValue& json, void* owner, ReadContext& context) const override {
    V value = std::invoke(get_, *Owner<T>(owner));
    type().Read(json, &value, context);
    std::invoke(set_, *Owner<T>(owner), value);
  }
  void Write(const void* owner, WriteContext& context, JsonValue& out) const override {
    const V value = std::invoke(get_, *Owner<T>(owner));
    type().Write(&value, context, out);
  }
  void Copy(const void* from, void* to) const override {
    std::invoke(set_, *Owner<T>(to), std::invoke(get_, *Owner<T>(from)));
  }

 private:
  Getter get_;
  Setter set_;
};

}  // namespace engine
