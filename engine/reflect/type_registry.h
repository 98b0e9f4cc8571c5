// TypeRegistry: every reflected component and struct type by name and by C++ type. Types register
// themselves with one macro next to the class:
//
//   VORNHAUL_COMPONENT(GameManager, engine::Behaviour) {
//     VORNHAUL_FIELD(timeToFinish);
//     VORNHAUL_METHOD(Garage);
//   }
//
// Field names are the member names, which are the names the scene files use.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_info.h"

namespace engine {

class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  template <class T> static const TypeInfo* Find() { return Find(std::type_index(typeid(T))); }
  /// The name a type has in the files, or its C++ name when it is not registered.
  template <class T> static std::string NameOf() {
    const TypeInfo* info = Find<T>();
    return info != nullptr ? info->name() : typeid(T).name();
  }
  /// Every registered type, in registration order.
  static std::vector<const TypeInfo*> All();

  template <class T, class Base>
  static bool AddComponent(const char* name, void (*describe)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>, "a component type derives from engine::Component");
    static_assert(std::is_same_v<Base, Component> || std::is_base_of_v<Base, T>, "the base is a base of the type");
    TypeInfo::Hooks hooks;
    hooks.isComponent = true;
    if constexpr (!std::is_same_v<Base, T>) hooks.base = std::type_index(typeid(Base));
    hooks.isInstance = [](const Component& c) {
      if constexpr (std::is_same_v<T, Component>) {
        return (void)c, true;
      } else {
        return dynamic_cast<const T*>(&c) != nullptr;
      }
    };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      hooks.createComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
      hooks.clone = &ReflectedClone<T>;
    }
    TypeInfo& info = Add(std::make_unique<TypeInfo>(name, std::type_index(typeid(T)), std::move(hooks)));
    TypeBuilder<T> builder(info);
    describe(builder);
    if (info.clone() != nullptr) Component::SetTypeClone(typeid(T), info.clone());
    return true;
  }

  template <class T>
  static bool AddStruct(const char* name, void (*describe)(TypeBuilder<T>&)) {
    static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                  "a reflected struct is default-constructible and copyable");
    TypeInfo::Hooks hooks;
    hooks.createStruct = []() -> void* { return new T(); };
    hooks.deleteStruct = [](void* p) { delete static_cast<T*>(p); };
    TypeInfo& info = Add(std::make_unique<TypeInfo>(name, std::type_index(typeid(T)), std::move(hooks)));
    TypeBuilder<T> builder(info);
    describe(builder);
    return true;
  }

 private:
  static TypeInfo& Add(std::unique_ptr<TypeInfo> info);

  // Instantiate copies a reflected component field by field into a new instance: what the scene
  // data says is copied, and the run-time state starts afresh, as it does for a loaded object.
  template <class T> static std::unique_ptr<Component> ReflectedClone(const Component& source) {
    auto copy = std::make_unique<T>();
    Find<T>()->CopyFields(&source, static_cast<Component*>(copy.get()));
    return copy;
  }
};

}  // namespace engine

#define VORNHAUL_REFLECT_CAT2(a, b) a##b
#define VORNHAUL_REFLECT_CAT(a, b) VORNHAUL_REFLECT_CAT2(a, b)

/// Registers a component type with its base (engine::Component, engine::Behaviour or another
/// registered component); the block that follows lists its fields and methods.
#define VORNHAUL_COMPONENT(Type, Base)                                                                     \
  static void VORNHAUL_REFLECT_CAT(VornhaulDescribe_, Type)([[maybe_unused]] ::engine::TypeBuilder<Type> & type); \
  [[maybe_unused]] static const bool VORNHAUL_REFLECT_CAT(kVornhaulReflected_, Type) =                     \
      ::engine::TypeRegistry::AddComponent<Type, Base>(#Type, &VORNHAUL_REFLECT_CAT(VornhaulDescribe_, Type)); \
  static void VORNHAUL_REFLECT_CAT(VornhaulDescribe_, Type)([[maybe_unused]] ::engine::TypeBuilder<Type> & type)

/// Registers a plain struct that fields may hold (a wheel's settings, a level table row).
#define VORNHAUL_STRUCT(Type)                                                                    \
  static void VORNHAUL_REFLECT_CAT(VornhaulDescribe_, Type)(::engine::TypeBuilder<Type> & type);  \
  [[maybe_unused]] static const bool VORNHAUL_REFLECT_CAT(kVornhaulReflected_, Type) =           \
      ::engine::TypeRegistry::AddStruct<Type>(#Type, &VORNHAUL_REFLECT_CAT(VornhaulDescribe_, Type)); \
  static void VORNHAUL_REFLECT_CAT(VornhaulDescribe_, Type)(::engine::TypeBuilder<Type> & type)

/// A data member, under its own name.
#define VORNHAUL_FIELD(member) type.Field(#member, &std::remove_reference_t<decltype(type)>::Self::member)
/// A number (or vector or list of numbers) the files may only set from `low` to `high`: every size,
/// count, duration and step that drives an allocation or a loop declares one.
#define VORNHAUL_FIELD_IN(member, low, high) \
  type.Field(#member, &std::remove_reference_t<decltype(type)>::Self::member, ::engine::ValueRange::Closed(low, high))
/// A method that wired calls may name; no argument or one of bool, int, float, string, object.
#define VORNHAUL_METHOD(method) type.Method(#method, &std::remove_reference_t<decltype(type)>::Self::method)
