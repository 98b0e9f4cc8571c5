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

/// Numbers in the files: floats are written in the shortest form that reads back to the same float.
namespace json_numbers {
Json FromFloat(float value);
float ToFloat(const Json& json, ReadContext& context);
double ToDouble(const Json& json, ReadContext& context);
std::int32_t ToInt(const Json& json, ReadContext& context);
}  // namespace json_numbers

/// The names and values of an enum, for VORNHAUL_ENUM.
struct EnumTable {
  std::vector<std::string> names;
  std::vector<std::int64_t> values;
  static std::vector<std::string> SplitNames(std::string_view list);
};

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
  void Read(const Json& json, void* value, ReadContext& context) const override;
  Json Write(const void* value, WriteContext& context) const override;
};

class IntType final : public CopyConstructed<std::int32_t> {
 public:
  std::string name() const override { return "int"; }
  void Read(const Json& json, void* value, ReadContext& context) const override;
  Json Write(const void* value, WriteContext& context) const override;
};

class FloatType final : public CopyConstructed<float> {
 public:
  std::string name() const override { return "float"; }
  void Read(const Json& json, void* value, ReadContext& context) const override;
  Json Write(const void* value, WriteContext& context) const override;
};

class DoubleType final : public CopyConstructed<double> {
 public:
  std::string name() const override { return "double"; }
  void Read(const Json& json, void* value, ReadContext& context) const override;
  Json Write(const void* value, WriteContext& context) const override;
};

class StringType final : public CopyConstructed<std::string> {
 public:
  std::string name() const override { return "string"; }
  void Read(const Json& json, void* value, ReadContext& context) const override;
  Json Write(const void* value, WriteContext& context) const override;
};

/// glm::vec2, vec3 and vec4 as arrays of numbers.
template <int N> class VectorType final : public CopyConstructed<glm::vec<N, float, glm::defaultp>> {
 public:
  using V = glm::vec<N, float, glm::defaultp>;
  std::string name() const override { return "vec" + std::to_string(N); }
  void Read(const Json& json, void* value, ReadContext& context) const override {
    if (!json.is_array() || json.size() != N) context.Fail("expects an array of " + std::to_string(N) + " numbers");
    V& v = *static_cast<V*>(value);
    for (int i = 0; i < N; ++i) v[i] = json_numbers::ToFloat(json[std::size_t(i)], context);
  }
  Json Write(const void* value, WriteContext&) const override {
    const V& v = *static_cast<const V*>(value);
    Json out = Json::array();
    for (int i = 0; i < N; ++i) out.push_back(json_numbers::FromFloat(v[i]));
    return out;
  }
};

/// Rotations: [x, y, z] Euler degrees (written so) or [x, y, z, w].
class QuatType final : public CopyConstructed<glm::quat> {
 public:
  std::string name() const override { return "rotation"; }
  void Read(const Json& json, void* value, ReadContext& context) const override;
  Json Write(const void* value, WriteContext& context) const override;
};

/// Colours: [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
class ColorType final : public CopyConstructed<Color> {
 public:
  std::string name() const override { return "colour"; }
  void Read(const Json& json, void* value, ReadContext& context) const override;
  Json Write(const void* value, WriteContext& context) const override;
};

template <class E> class EnumType final : public CopyConstructed<E> {
 public:
  std::string name() const override { return "enum"; }
  void Read(const Json& json, void* value, ReadContext& context) const override {
    const EnumTable& table = VornhaulEnumTable(static_cast<E*>(nullptr));
    if (json.is_string()) {
      const std::string text = json.get<std::string>();
      for (std::size_t i = 0; i < table.names.size(); ++i) {
        if (table.names[i] == text) {
          *static_cast<E*>(value) = static_cast<E>(table.values[i]);
          return;
        }
      }
    } else if (json.is_number_integer()) {
      const std::int64_t number = json.get<std::int64_t>();
      for (std::int64_t v : table.values) {
        if (v == number) {
          *static_cast<E*>(value) = static_cast<E>(v);
          return;
        }
      }
    }
    std::string known;
    for (const std::string& n : table.names) known += (known.empty() ? "" : ", ") + n;
    context.Fail("expects one of " + known + " (or its number), got " + json.dump());
  }
  Json Write(const void* value, WriteContext&) const override {
    const EnumTable& table = VornhaulEnumTable(static_cast<E*>(nullptr));
    const auto v = static_cast<std::int64_t>(*static_cast<const E*>(value));
    for (std::size_t i = 0; i < table.values.size(); ++i)
      if (table.values[i] == v) return table.names[i];
    return v;
  }
};

template <class T> class RefType final : public CopyConstructed<Ref<T>> {
 public:
  std::string name() const override {
    return "Ref<" + (std::is_same_v<T, GameObject> ? std::string("GameObject") : RegisteredTypeName(typeid(T))) + ">";
  }
  void Read(const Json& json, void* value, ReadContext& context) const override {
    auto* ref = static_cast<Ref<T>*>(value);
    const std::string expected = name();
    ReferenceReader::Read(json, context, [ref, expected](Object* target, ReadContext& c) {
      T* cast = ReferenceCast<T>(target);
      if (target != nullptr && cast == nullptr) c.Fail("the reference does not lead to something a " + expected + " can hold");
      *ref = cast;
    });
  }
  Json Write(const void* value, WriteContext& context) const override {
    T* target = static_cast<const Ref<T>*>(value)->get();
    if (target == nullptr) return nullptr;
    return context.reference(*target);
  }
};

template <class V> const ValueType& TypeOf();

template <class V> class ListType final : public CopyConstructed<std::vector<V>> {
 public:
  std::string name() const override { return "list of " + TypeOf<V>().name(); }
  void Read(const Json& json, void* value, ReadContext& context) const override {
    if (!json.is_array()) context.Fail("expects a list");
    auto& list = *static_cast<std::vector<V>*>(value);
    // Sized once: references inside the elements are filled in later, so they must not move.
    list.clear();
    list.resize(json.size());
    const ValueType& element = TypeOf<V>();
    for (std::size_t i = 0; i < json.size(); ++i) {
      ReadContext::FieldScope scope(context, "[" + std::to_string(i) + "]");
      element.Read(json[i], &list[i], context);
    }
  }
  Json Write(const void* value, WriteContext& context) const override {
    const auto& list = *static_cast<const std::vector<V>*>(value);
    Json out = Json::array();
    const ValueType& element = TypeOf<V>();
    for (const V& item : list) out.push_back(element.Write(&item, context));
    return out;
  }
};

/// A struct registered with VORNHAUL_STRUCT, as a JSON object of its fields.
template <class S> class StructType final : public CopyConstructed<S> {
 public:
  std::string name() const override { return RegisteredTypeName(typeid(S)); }
  void Read(const Json& json, void* value, ReadContext& context) const override {
    // Fields not in the file keep the struct's defaults, as for components.
    *static_cast<S*>(value) = S();
    Info(&context).ReadFields(json, value, context);
  }
  Json Write(const void* value, WriteContext& context) const override {
    return Info(nullptr).WriteFields(value, context);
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
  void Read(const Json& json, void* value, ReadContext& context) const override {
    TypeOf<V>().Read(json, &(static_cast<W*>(value)->*member), context);
  }
  Json Write(const void* value, WriteContext& context) const override {
    return TypeOf<V>().Write(&(static_cast<const W*>(value)->*member), context);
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
