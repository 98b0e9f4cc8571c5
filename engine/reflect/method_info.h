// MethodInfo: a method that scene data may call by name (a button's click wired to
// GameManager::Garage), with the kind of its one optional argument.
#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"

namespace engine {

class Component;

enum class ArgumentKind { kNone, kBool, kInt, kFloat, kString, kObject };

/// The argument of a wired call, or the value an event passes on.
struct Argument {
  ArgumentKind kind = ArgumentKind::kNone;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  Ref<Object> objectValue;
};

class MethodInfo {
 public:
  using Invoker = std::function<void(Component& target, const Argument& argument)>;
  /// For object arguments: whether an object (or a component on it) fits the parameter.
  using AcceptsFn = bool (*)(Object* candidate);

  MethodInfo(std::string name, ArgumentKind kind, std::string parameterType, Invoker invoke, AcceptsFn accepts)
      : name_(std::move(name)), kind_(kind), parameterType_(std::move(parameterType)), invoke_(std::move(invoke)),
        accepts_(accepts) {}

  const std::string& name() const { return name_; }
  ArgumentKind argumentKind() const { return kind_; }
  /// For messages: "int", "GameObject".
  const std::string& parameterType() const { return parameterType_; }
  bool Accepts(Object* candidate) const { return accepts_ == nullptr || accepts_(candidate); }
  void Invoke(Component& target, const Argument& argument) const { invoke_(target, argument); }

 private:
  std::string name_;
  ArgumentKind kind_;
  std::string parameterType_;
  Invoker invoke_;
  AcceptsFn accepts_;
};

}  // namespace engine
