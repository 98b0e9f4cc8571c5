// One named value of an analytics event: text, a 64-bit integer or a double, as the analytics service
// takes them. Built in place at the call, e.g. {"value", 200} or {"level_name", sceneName}.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace sdk {

struct AnalyticsParameter {
  using Value = std::variant<std::string, std::int64_t, double>;

  AnalyticsParameter(std::string_view parameterName, std::string_view text) : name(parameterName), value(std::string(text)) {}
  AnalyticsParameter(std::string_view parameterName, const char* text) : AnalyticsParameter(parameterName, std::string_view(text)) {}
  AnalyticsParameter(std::string_view parameterName, const std::string& text) : AnalyticsParameter(parameterName, std::string_view(text)) {}
  /// Every integer is stored as 64 bits. Unsigned 64-bit values could wrap, so they are not taken.
  template <std::integral T>
    requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)))
  AnalyticsParameter(std::string_view parameterName, T number) : name(parameterName), value(static_cast<std::int64_t>(number)) {}
  template <std::floating_point T>
  AnalyticsParameter(std::string_view parameterName, T number) : name(parameterName), value(static_cast<double>(number)) {}
  /// A flag has no type of its own in analytics: say "True"/"False" or 1/0 at the call.
  AnalyticsParameter(std::string_view, bool) = delete;

  bool operator==(const AnalyticsParameter&) const = default;

  std::string name;
  Value value;
};

}  // namespace sdk
