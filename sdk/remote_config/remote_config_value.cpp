/*
 * Converts a stored value to a number or a text by trying each variant alternative in turn, with
 * text as the last one left.
 */
#include "sdk/remote_config/remote_config_value.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace sdk {
namespace {

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  // For " 3 " first is 1 and the last non-space is also 1, so the length is 1 - 1 + 1 = 1.
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

double RemoteConfigValue::DoubleValue() const {
  if (const auto* integer = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*integer);
  if (const auto* number = std::get_if<double>(&data_)) return *number;
  if (const auto* flag = std::get_if<bool>(&data_)) return *flag ? 1.0 : 0.0;
  // from_chars reads the C locale's form whatever the player's locale is.
  const std::string_view text = Trimmed(std::get<std::string>(data_));
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing must consume the whole text: "5 coins" stops after the 5 and reads as 0, as does an
  // out-of-range "1e999".
  const bool whole = error == std::errc() && end == text.data() + text.size() && !text.empty();
  // from_chars accepts "inf" and "nan", hence the finite check.
  return whole && std::isfinite(value) ? value : 0.0;
}

std::string RemoteConfigValue::StringValue() const {
  if (const auto* integer = std::get_if<std::int64_t>(&data_)) return fmt::format("{}", *integer);
  if (const auto* number = std::get_if<double>(&data_)) return fmt::format("{}", *number);
  if (const auto* flag = std::get_if<bool>(&data_)) return *flag ? "true" : "false";
  return std::get<std::string>(data_);
}

}  // namespace sdk
