// FieldInfo: one reflected field of a component or struct: its name in the files and how to reach
// it on an instance. Instances are passed as void*: a Component* for components, the struct itself
// for plain structs, so base-class fields work through the same pointer.
#pragma once

#include <glm/detail/qualifier.hpp>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/json_value.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/value_range.h"
#include "engine/reflect/value_type.h"

namespace engine {

struct WriteContext;

namespace reflect_detail {

template <class V> struct Ranged : std::bool_constant<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>> {};
template <glm::length_t L, class S, glm::qualifier Q> struct Ranged<glm::vec<L, S, Q>> : Ranged<S> {};
template <class E, class A> struct Ranged<std::vector<E, A>> : Ranged<E> {};
/// A range may be declared on a number, a vector of numbers (each component) or a list of them.
template <class V> inline constexpr bool kRanged = Ranged<V>::value;

template <class V> void CheckRange(const V& value, const ValueRange& range, ReadContext& context) {
  if constexpr (std::is_same_v<V, float>) {
    range.Check(value, context);
  } else if constexpr (std::is_arithmetic_v<V>) {
    range.Check(double(value), context);
  } else if constexpr (requires { value.length(); value[0]; }) {
    for (glm::length_t i = 0; i < value.length(); ++i) CheckRange(value[i], range, context);
  } else {
    for (std::size_t i = 0; i < value.size(); ++i) {
      ReadContext::FieldScope element(context, "[" + std::to_string(i) + "]");
      CheckRange(value[i], range, context);
    }
  }
}

}  // namespace reflect_detail

class FieldInfo {
 public:
  FieldInfo(std::string name, const ValueType& type) : name_(std::move(name)), type_(type) {}
  virtual ~FieldInfo() = default;

  const std::string& name() const { return name_; }
  const ValueType& type() const { return type_; }
  /// The values a file may give the field, when it declares them (VORNHAUL_FIELD_IN).
  const std::optional<ValueRange>& range() const { return range_; }
  void SetRange(const ValueRange& range) { range_ = range; }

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
  std::optional<ValueRange> range_;
};

/// A data member, reached directly (so references inside it can be filled in after the read).
template <class T, class V>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string name, const ValueType& type, V T::*member) : FieldInfo(std::move(name), type), member_(member) {}
  void Read(const JsonValue& json, void* owner, ReadContext& context) const override {
    V& member = Owner<T>(owner)->*member_;
    if constexpr (reflect_detail::kRanged<V>) {
      // Numbers hold no references to fill in later, so they are read aside and kept only in range.
      if (range()) {
        V value = member;
        type().Read(json, &value, context);
        reflect_detail::CheckRange(value, *range(), context);
        member = std::move(value);
        return;
      }
    }
    type().Read(json, &member, context);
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
    // Checked before the setter sees it: a setter may act on the value at once.
    if constexpr (reflect_detail::kRanged<V>) {
      if (range()) reflect_detail::CheckRange(value, *range(), context);
    }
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
