// The field value types the reflection understands, and TypeOf<V>() to reach the one for a C++ type:
// bool, int, float, double, string, enums (by name or number, see VORNHAUL_ENUM), glm vectors,
// quaternions (Euler degrees or x, y, z, w), colours, Ref<T>, lists and registered structs. Asset
// references and wired events add their own (asset_ref.h, event.h).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/reference_cast.h"
#include "engine/reflect/reference_reader.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_type.h"
#include "engine/reflect/write_context.h"

namespace engine {

const TypeInfo* FindRegisteredType(std::type_index type);
std::string RegisteredTypeName(std::type_index type);

/// The names and values of an enum, for VORNHAUL_ENUM.
struct EnumTable {
  std::vector<std::string> names;
  std::vector<std::int64_t> values;
  static std::vector<std::string> SplitNames(std::string_view list);
};

class ValueType;

// The JSON side of the value types below that are templates, so that what a header compiles
// touches only the C++ value and the JSON stays in value_types.cpp.
namespace reflect_detail {
void ReadFloats(const JsonValue& json, float* values, int count, ReadContext& context);
void WriteFloats(const float* values, int count, JsonValue& out);
std::int64_t ReadEnum(const JsonValue& json, const EnumTable& table, ReadContext& context);
void WriteEnum(std::int64_t value, const EnumTable& table, JsonValue& out);
/// Null for no target.
void WriteReference(const Object* target, WriteContext& context, JsonValue& out);
/// `resize` empties the list, sizes it to `count` elements and answers where the first one is;
/// elements are `stride` bytes apart.
void ReadList(const JsonValue& json, const ValueType& element, std::size_t stride, void* list,
              void* (*resize)(void* list, std::size_t count), ReadContext& context);
void WriteList(const ValueType& element, const void* first, std::size_t count, std::size_t stride, WriteContext& context,
               JsonValue& out);
}  // namespace reflect_detail

template <class V> class CopyConstructed : public ValueType {
 public:
  void Copy(const void* from, void* to) const override {
    V* target = static_cast<V*>(to);
    std::destroy_at(target);
    std::construct_at(target, *static_cast<const V*>(from));
  }
};

class BoolType final : public CopyConstructed<bool> {
 public:
  std::string name() const override { return "bool"; }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override;
  void Write(const void* value, WriteContext& context, JsonValue& out) const override;
};

class IntType final : public CopyConstructed<std::int32_t> {
 public:
  std::string name() const override { return "int"; }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override;
  void Write(const void* value, WriteContext& context, JsonValue& out) const override;
};

class FloatType final : public CopyConstructed<float> {
 public:
  std::string name() const override { return "float"; }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override;
  void Write(const void* value, WriteContext& context, JsonValue& out) const override;
};

class DoubleType final : public CopyConstructed<double> {
 public:
  std::string name() const override { return "double"; }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override;
  void Write(const void* value, WriteContext& context, JsonValue& out) const override;
};

class StringType final : public CopyConstructed<std::string> {
 public:
  std::string name() const override { return "string"; }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override;
  void Write(const void* value, WriteContext& context, JsonValue& out) const override;
};

/// glm::vec2, vec3 and vec4 as arrays of numbers.
template <int N> class VectorType final : public CopyConstructed<glm::vec<N, float, glm::defaultp>> {
 public:
  using V = glm::vec<N, float, glm::defaultp>;
  std::string name() const override { return "vec" + std::to_string(N); }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override {
    reflect_detail::ReadFloats(json, &(*static_cast<V*>(value))[0], N, context);
  }
  void Write(const void* value, WriteContext&, JsonValue& out) const override {
    reflect_detail::WriteFloats(&(*static_cast<const V*>(value))[0], N, out);
  }
};

/// Rotations: [x, y, z] Euler degrees (written so) or [x, y, z, w].
class QuatType final : public CopyConstructed<glm::quat> {
 public:
  std::string name() const override { return "rotation"; }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override;
  void Write(const void* value, WriteContext& context, JsonValue& out) const override;
};

/// Colours: [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
class ColorType final : public CopyConstructed<Color> {
 public:
  std::string name() const override { return "colour"; }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override;
  void Write(const void* value, WriteContext& context, JsonValue& out) const override;
};

template <class E> class EnumType final : public CopyConstructed<E> {
 public:
  std::string name() const override { return "enum"; }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override {
    const EnumTable& table = VornhaulEnumTable(static_cast<E*>(nullptr));
    *static_cast<E*>(value) = static_cast<E>(reflect_detail::ReadEnum(json, table, context));
  }
  void Write(const void* value, WriteContext&, JsonValue& out) const override {
    reflect_detail::WriteEnum(static_cast<std::int64_t>(*static_cast<const E*>(value)),
                              VornhaulEnumTable(static_cast<E*>(nullptr)), out);
  }
};

template <class T> class RefType final : public CopyConstructed<Ref<T>> {
 public:
  std::string name() const override {
    return "Ref<" + (std::is_same_v<T, GameObject> ? std::string("GameObject") : RegisteredTypeName(typeid(T))) + ">";
  }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override {
    auto* ref = static_cast<Ref<T>*>(value);
    const std::string expected = name();
    ReferenceReader::Read(json, context, [ref, expected](Object* target, ReadContext& c) {
      T* cast = ReferenceCast<T>(target);
      if (target != nullptr && cast == nullptr) c.Fail("the reference does not lead to something a " + expected + " can hold");
      *ref = cast;
    });
  }
  void Write(const void* value, WriteContext& context, JsonValue& out) const override {
    reflect_detail::WriteReference(static_cast<const Ref<T>*>(value)->get(), context, out);
  }
};

template <class V> const ValueType& TypeOf();

template <class V> class ListType final : public CopyConstructed<std::vector<V>> {
 public:
  std::string name() const override { return "list of " + TypeOf<V>().name(); }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override {
    // Sized once: references inside the elements are filled in later, so they must not move.
    reflect_detail::ReadList(json, TypeOf<V>(), sizeof(V), value, [](void* list, std::size_t count) -> void* {
      auto& elements = *static_cast<std::vector<V>*>(list);
      elements.clear();
      elements.resize(count);
      return elements.data();
    }, context);
  }
  void Write(const void* value, WriteContext& context, JsonValue& out) const override {
    const auto& list = *static_cast<const std::vector<V>*>(value);
    reflect_detail::WriteList(TypeOf<V>(), list.data(), list.size(), sizeof(V), context, out);
  }
};

/// A struct registered with VORNHAUL_STRUCT, as a JSON object of its fields.
template <class S> class StructType final : public CopyConstructed<S> {
 public:
  std::string name() const override { return RegisteredTypeName(typeid(S)); }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override {
    // Fields not in the file keep the struct's defaults, as for components.
    *static_cast<S*>(value) = S();
    Info(&context).ReadFields(json, value, context);
  }
  void Write(const void* value, WriteContext& context, JsonValue& out) const override {
    Info(nullptr).WriteFields(value, context, out);
  }

 private:
  static const TypeInfo& Info(ReadContext* context) {
    const TypeInfo* info = FindRegisteredType(typeid(S));
    if (info == nullptr) {
      const std::string message = std::string("the struct ") + typeid(S).name() + " is not registered";
      if (context != nullptr) context->Fail(message);
      throw std::logic_error(message);
    }
    return *info;
  }
};

/// A type that holds one value of a type the files know and is written as that value (a bool of its
/// own where std::vector<bool> would pack its bits). `member` reaches the held value.
template <class W, class V, V W::*member> class WrapperType final : public CopyConstructed<W> {
 public:
  std::string name() const override { return TypeOf<V>().name(); }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override {
    TypeOf<V>().Read(json, &(static_cast<W*>(value)->*member), context);
  }
  void Write(const void* value, WriteContext& context, JsonValue& out) const override {
    TypeOf<V>().Write(&(static_cast<const W*>(value)->*member), context, out);
  }
};

/// Which ValueType serves a C++ type. Other headers add specialisations for their own types.
template <class V, class Enable = void> struct ValueTypeOf {
  using Type = StructType<V>;
};
template <> struct ValueTypeOf<bool> { using Type = BoolType; };
template <> struct ValueTypeOf<std::int32_t> { using Type = IntType; };
template <> struct ValueTypeOf<float> { using Type = FloatType; };
template <> struct ValueTypeOf<double> { using Type = DoubleType; };
template <> struct ValueTypeOf<std::string> { using Type = StringType; };
template <> struct ValueTypeOf<glm::vec2> { using Type = VectorType<2>; };
template <> struct ValueTypeOf<glm::vec3> { using Type = VectorType<3>; };
template <> struct ValueTypeOf<glm::vec4> { using Type = VectorType<4>; };
template <> struct ValueTypeOf<glm::quat> { using Type = QuatType; };
template <> struct ValueTypeOf<Color> { using Type = ColorType; };
template <class E> struct ValueTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> { using Type = EnumType<E>; };
template <class T> struct ValueTypeOf<Ref<T>> { using Type = RefType<T>; };
template <class V> struct ValueTypeOf<std::vector<V>> { using Type = ListType<V>; };

template <class V> const ValueType& TypeOf() {
  static const typename ValueTypeOf<V>::Type instance;
  return instance;
}

}  // namespace engine

/// Names an enum's values for the files; place it after the enum, in the enum's namespace:
///   enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
///   VORNHAUL_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)
#define VORNHAUL_ENUM(Enum, ...)                                                        \
  inline const ::engine::EnumTable& VornhaulEnumTable(Enum*) {                           \
    static const ::engine::EnumTable table = [] {                                       \
      using enum Enum;                                                                  \
      ::engine::EnumTable t;                                                            \
      t.names = ::engine::EnumTable::SplitNames(#__VA_ARGS__);                          \
      for (Enum v : {__VA_ARGS__}) t.values.push_back(static_cast<std::int64_t>(v));    \
      return t;                                                                         \
    }();                                                                                \
    return table;                                                                       \
  }
