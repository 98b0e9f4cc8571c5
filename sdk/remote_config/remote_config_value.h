// One remote-configuration value: a number, a flag or a text, as a default registered by the game or as
// fetched, and where it came from. The game reads numbers with DoubleValue(); a key nobody set reads as
// 0 from the static source.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace sdk {

class RemoteConfigValue {
 public:
  enum class Source { kStatic, kDefault, kRemote };
  using Data = std::variant<std::int64_t, double, bool, std::string>;

  RemoteConfigValue() = default;
  /// Unsigned 64-bit numbers could wrap, so they are not taken.
  template <std::integral T>
    requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)))
  RemoteConfigValue(T number) : data_(static_cast<std::int64_t>(number)) {}
  template <std::floating_point T>
  RemoteConfigValue(T number) : data_(static_cast<double>(number)) {}
  RemoteConfigValue(bool flag) : data_(flag) {}
  RemoteConfigValue(std::string_view text) : data_(std::string(text)) {}
  RemoteConfigValue(const char* text) : data_(std::string(text)) {}
  RemoteConfigValue(const std::string& text) : data_(text) {}

  /// Numbers as they are; a flag is 1 or 0; a text that is a whole number ("5", "2.5", " 3 ") reads as
  /// that number; any other text (and "inf" or "nan") reads as 0.
  double DoubleValue() const;
  /// Texts as they are; numbers in their shortest form; flags as "true"/"false".
  std::string StringValue() const;
  const Data& data() const { return data_; }
  Source source() const { return source_; }

  RemoteConfigValue WithSource(Source source) const {
    RemoteConfigValue copy = *this;
    copy.source_ = source;
    return copy;
  }
  /// Same value; where it came from does not count.
  bool operator==(const RemoteConfigValue& other) const { return data_ == other.data_; }

 private:
  Data data_ = std::int64_t{0};
  Source source_ = Source::kStatic;
};

}  // namespace sdk
