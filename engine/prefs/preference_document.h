// The preference file's text: an XML <map> of int, float and string elements, written the same way
// every time because another reader parses it and the cloud save uploads it byte for byte.
// PreferenceStore writes and reads its file through this; a cloud restore can parse downloaded bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PreferenceDocument {
 public:
  using Value = std::variant<std::int32_t, float, std::string>;
  /// Ordered by key bytes, which is the order the file lists them in.
  using Entries = std::map<std::string, Value, std::less<>>;

  /// The whole file, ending with a newline.
  static std::string Write(const Entries& entries);
  /// Reads a whole file. False when the bytes are not a complete preference map (truncated, not XML,
  /// a number that does not read, a missing name): `out` is left untouched and `error` says why.
  /// An entry whose key or text is not storable is left out, its key added to `dropped` (may be null),
  /// so that what is read can always be written back.
  static bool Parse(std::string_view bytes, Entries& out, std::string& error,
                    std::vector<std::string>* dropped = nullptr);
  /// Whether text can be a key or a string value and read back exactly: valid UTF-8 of characters XML
  /// allows (no control character but tab, newline and carriage return; no U+FFFE, U+FFFF).
  static bool IsStorable(std::string_view text);
};

}  // namespace engine
