// TypeBuilder: what a registration block uses to list a type's fields and methods.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/reflect/reference_cast.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_types.h"

namespace engine {

/// The name a type has in the files (its C++ name when it is not registered).
std::string RegisteredTypeName(std::type_index type);

namespace reflect_detail {

template <class A> struct ParameterOf {
  using Plain = std::remove_cvref_t<A>;
  // The match is exact once const and reference are gone: const std::string& counts as a string,
  // while double ends up as kObject and then fails to compile, as ObjectParameter is defined only
  // for T* and Ref<T>.
  static constexpr ArgumentKind kind = std::is_same_v<Plain, bool>            ? ArgumentKind::kBool
                                       : std::is_same_v<Plain, int>           ? ArgumentKind::kInt
                                       : std::is_same_v<Plain, float>         ? ArgumentKind::kFloat
                                       : std::is_same_v<Plain, std::string>   ? ArgumentKind::kString
                                       : std::is_same_v<Plain, std::string_view> ? ArgumentKind::kString
                                                                              : ArgumentKind::kObject;
};

template <class P> struct ObjectParameter;
template <class T> struct ObjectParameter<T*> {
  using Target = T;
  // ReferenceCast gives null for an object that is no T, the same test that accepts makes in
  // AddMethod.
  static T* From(Object* o) { return ReferenceCast<T>(o); }
};
template <class T> struct ObjectParameter<Ref<T>> {
  using Target = T;
  static Ref<T> From(Object* o) { return Ref<T>(ReferenceCast<T>(o)); }
};

template <class A> decltype(auto) ArgumentValue(const Argument& argument) {
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Plain, bool>) {
    return argument.boolValue;
  } else if constexpr (std::is_same_v<Plain, int>) {
    return argument.intValue;
  } else if constexpr (std::is_same_v<Plain, float>) {
    return argument.floatValue;
  } else if constexpr (std::is_same_v<Plain, std::string> || std::is_same_v<Plain, std::string_view>) {
    // A string_view made here looks into the argument's own text, so the argument must live until
    // the method returns.
    return Plain(argument.stringValue);
  } else {
    return ObjectParameter<Plain>::From(argument.objectValue.get());
  }
}

}  // namespace reflect_detail

// Each call adds one entry to the TypeInfo and returns the builder, so calls can be chained.
// Fields are kept in the order they are listed, which is also the order in which TypeInfo walks
// them. The TypeInfo must outlive the builder.
template <class T>
class TypeBuilder {
 public:
  using Self = T;
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // C is deduced from the member pointer and may be a base of T, as &Derived::x has the type of
  // the class that declares x.
  template <class C, class V> TypeBuilder& Field(const char* name, V C::*member) {
    AddMember(name, member);
    return *this;
  }

  /// A number (or vector or list of numbers) that the files may only set within `range`.
  template <class C, class V> TypeBuilder& Field(const char* name, V C::*member, const ValueRange& range) {
    static_assert(reflect_detail::kRanged<V>, "a range applies to numbers, vectors of numbers and lists of them");
    AddMember(name, member).SetRange(range);
    return *this;
  }

  /// A value behind a getter and a setter of the type.
  template <class G, class S> TypeBuilder& Property(const char* name, G get, S set) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
    // V is the getter's result without const and reference, so a getter returning const
    // std::string& makes a std::string field.
    info_.AddField(std::make_unique<PropertyField<T, V, G, S>>(name, TypeOf<V>(), get, set));
    return *this;
  }

  // The four overloads cover const and non-const methods with no parameter or one; a method with
  // more matches none of them. The result of the call is dropped.
  template <class R, class C> TypeBuilder& Method(const char* name, R (C::*method)()) {
    return AddMethod<void>(name, [method](T& target, const Argument&) { (target.*method)(); });
  }
  template <class R, class C> TypeBuilder& Method(const char* name, R (C::*method)() const) {
    return AddMethod<void>(name, [method](T& target, const Argument&) { (target.*method)(); });
  }
  template <class R, class C, class A> TypeBuilder& Method(const char* name, R (C::*method)(A)) {
    return AddMethod<A>(name, [method](T& target, const Argument& argument) {
      (target.*method)(reflect_detail::ArgumentValue<A>(argument));
    });
  }
  template <class R, class C, class A> TypeBuilder& Method(const char* name, R (C::*method)(A) const) {
    return AddMethod<A>(name, [method](T& target, const Argument& argument) {
      (target.*method)(reflect_detail::ArgumentValue<A>(argument));
    });
  }

 private:
  template <class C, class V> FieldInfo& AddMember(const char* name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to the type or a base");
    // The cast turns a base's member pointer into one of T, which is what MemberField<T, V> is
    // given.
    return info_.AddField(std::make_unique<MemberField<T, V>>(name, TypeOf<V>(), static_cast<V T::*>(member)));
  }

  // A is the parameter type, void for none.
  template <class A, class F> TypeBuilder& AddMethod(const char* name, F call) {
    // Stays kNone, with an empty type name and no accepts check, when A is void.
    ArgumentKind kind = ArgumentKind::kNone;
    std::string parameterType;
    MethodInfo::AcceptsFn accepts = nullptr;
    if constexpr (!std::is_void_v<A>) {
      using Parameter = reflect_detail::ParameterOf<A>;
      kind = Parameter::kind;
      switch (kind) {
        case ArgumentKind::kBool: parameterType = "bool"; break;
        case ArgumentKind::kInt: parameterType = "int"; break;
        case ArgumentKind::kFloat: parameterType = "float"; break;
        case ArgumentKind::kString: parameterType = "string"; break;
        default: break;
      }
      if constexpr (Parameter::kind == ArgumentKind::kObject) {
        using Target = typename reflect_detail::ObjectParameter<typename Parameter::Plain>::Target;
        parameterType = std::is_same_v<Target, GameObject> ? std::string("GameObject")
                                                            : RegisteredTypeName(std::type_index(typeid(Target)));
        // Null passes, so an object argument can be left empty; anything else must cast to Target.
        accepts = [](Object* candidate) { return candidate == nullptr || ReferenceCast<Target>(candidate) != nullptr; };
      }
    }
    // The cast to T is not checked, so the target must be a T or derived from it. FindMethod keeps
    // to this when it is asked on the target's own type, as it looks only there and in the bases.
    info_.AddMethod(MethodInfo(name, kind, std::move(parameterType),
                               [call](Component& target, const Argument& argument) { call(static_cast<T&>(target), argument); },
                               accepts));
    return *this;
  }

  TypeInfo& info_;
};

}  // namespace engine
