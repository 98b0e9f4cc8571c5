// SavedGameName: the rule for the names saved games are opened by. A name becomes a file name in
// the cloud folder, so only a plain word of safe characters is taken: letters, digits and "-", "_",
// ".", "~", 1 to 100 of them, not starting with "." (no "..", no hidden files, no separators, no
// control characters). Anything else is refused before any path is formed.
#pragma once

#include <string>
#include <string_view>

namespace sdk {

class SavedGameName {
 public:
  static constexpr std::size_t kMaxLength = 100;

  /// Empty when `name` is acceptable; else why not, for the log (the name itself is not repeated,
  /// it may hold anything).
  static std::string Problem(std::string_view name);
  static bool IsValid(std::string_view name) { return Problem(name).empty(); }
};

}  // namespace sdk
