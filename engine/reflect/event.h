// Event<Args...>: what a button's click or a slider's value change calls: first the calls wired in
// the scene data, in order, then the listeners that code added. RemoveAllListeners removes only the
// code-added ones. A copy (Instantiate) takes the wired calls, not the listeners.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/persistent_call.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/value_types.h"

namespace engine {

template <class... Args>
class Event {
  static_assert(sizeof...(Args) <= 1, "an event passes at most one value");

 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint32_t;

  Event() = default;
  Event(const Event& other) : calls_(other.calls_) {}
  Event& operator=(const Event& other) {
    calls_ = other.calls_;
    return *this;
  }

  ListenerId AddListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  std::vector<PersistentCall>& persistentCalls() { return calls_; }
  const std::vector<PersistentCall>& persistentCalls() const { return calls_; }

  void Invoke(Args... args) {
    // Snapshots: a call may add or remove listeners, or destroy the event's owner.
    const std::vector<PersistentCall> calls = calls_;
    const Argument value = ValueOf(args...);
    for (const PersistentCall& call : calls) call.Invoke(sizeof...(Args) == 0 ? nullptr : &value);
    const std::vector<Entry> listeners = listeners_;
    for (const Entry& entry : listeners) entry.listener(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  static Argument ValueOf() { return {}; }
  template <class A> static Argument ValueOf(const A& value) {
    Argument argument;
    argument.kind = reflect_detail::ParameterOf<A>::kind;
    if constexpr (std::is_same_v<A, bool>) {
      argument.boolValue = value;
    } else if constexpr (std::is_same_v<A, int>) {
      argument.intValue = value;
    } else if constexpr (std::is_same_v<A, float>) {
      argument.floatValue = value;
    } else if constexpr (std::is_convertible_v<A, std::string>) {
      argument.stringValue = value;
    } else if constexpr (std::is_pointer_v<A>) {
      argument.objectValue = Ref<Object>(value);
    }
    return argument;
  }

  std::vector<PersistentCall> calls_;
  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
};

/// Reads and writes the wired calls: [{"target": {"ref": 12}, "method": "SwitchCar", "argument": 1}].
class EventCallsType {
 public:
  /// `eventKind` is the kind of the value the event passes (kNone for none).
  static void Read(const JsonValue& json, std::vector<PersistentCall>& calls, ArgumentKind eventKind, ReadContext& context);
  /// Into the null node `out`.
  static void Write(const std::vector<PersistentCall>& calls, WriteContext& context, JsonValue& out);
};

template <class... Args> class EventType final : public CopyConstructed<Event<Args...>> {
 public:
  std::string name() const override { return "event"; }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override {
    EventCallsType::Read(json, static_cast<Event<Args...>*>(value)->persistentCalls(), Kind(), context);
  }
  void Write(const void* value, WriteContext& context, JsonValue& out) const override {
    EventCallsType::Write(static_cast<const Event<Args...>*>(value)->persistentCalls(), context, out);
  }

 private:
  static ArgumentKind Kind() {
    if constexpr (sizeof...(Args) == 0) {
      return ArgumentKind::kNone;
    } else {
      return reflect_detail::ParameterOf<Args...>::kind;
    }
  }
};

template <class... Args> struct ValueTypeOf<Event<Args...>> { using Type = EventType<Args...>; };

}  // namespace engine
