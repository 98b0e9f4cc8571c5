// LoadResult<T>: what every content loader answers: the loaded value, or the LoadError that names
// the file, the object path and the field. Loaders never let an exception out; callers test the
// result (`if (!result) ... result.error().what()`) and take the value with `*result`.
#pragma once

#include <cassert>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/reflect/load_error.h"

namespace engine {

template <class T>
class LoadResult {
 public:
  LoadResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  LoadResult(LoadError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const LoadError& error() const {
    assert(!ok());
    return std::get<1>(state_);
  }

 private:
  std::variant<T, LoadError> state_;
};

template <>
class LoadResult<void> {
 public:
  LoadResult() = default;
  LoadResult(LoadError error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const LoadError& error() const {
    assert(!ok());
    return *error_;
  }

 private:
  std::optional<LoadError> error_;
};

/// The door of a loader. Inside one, the readers leave a file at the first fault by throwing a
/// LoadError (ReadContext::Fail) so that deep recursion needs no status checks; this turns that,
/// and any exception of the JSON library (a number beyond double, a value of the wrong kind), into
/// the result. `shownName` names the file for faults that do not name one themselves.
LoadResult<void> GuardLoad(const std::string& shownName, const std::function<void()>& body);

template <class F, class R = std::invoke_result_t<F>>
LoadResult<R> GuardLoadOf(const std::string& shownName, F&& body) {
  if constexpr (std::is_void_v<R>) {
    return GuardLoad(shownName, std::forward<F>(body));
  } else {
    std::optional<R> value;
    LoadResult<void> status = GuardLoad(shownName, [&] { value.emplace(body()); });
    if (!status) return status.error();
    return std::move(*value);
  }
}

/// Inside a loader only: the value, or the error thrown on to the loader's door.
template <class T>
  requires(!std::is_void_v<T>)
T Unwrap(LoadResult<T>&& result) {
  if (!result) throw result.error();
  return std::move(result).value();
}
inline void Unwrap(const LoadResult<void>& result) {
  if (!result) throw result.error();
}

}  // namespace engine
