/*
 * Decides whether a name may be used for a saved game, answering with the reason for refusal or an
 * empty string when it is acceptable.
 */
#include "sdk/games/saved_game_name.h"

namespace sdk {
namespace {

bool Allowed(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

}  // namespace

std::string SavedGameName::Problem(std::string_view name) {
  if (name.empty()) return "a saved game needs a name";
  if (name.size() > kMaxLength) return "a saved game's name is at most " + std::to_string(kMaxLength) + " characters";
  // This also rules out "." and "..", which file systems treat as directories.
  if (name.front() == '.') return "a saved game's name cannot start with '.'";
  for (char c : name) {
    // Where char is signed, a byte such as 0xC3 is negative and would be mistaken for a control
    // character.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') return "a saved game's name cannot hold a path separator";
    if (u < 0x20 || u == 0x7f) return "a saved game's name cannot hold control characters";
    if (!Allowed(c)) return "a saved game's name holds only letters, digits and - _ . ~";
  }
  return {};
}

}  // namespace sdk
