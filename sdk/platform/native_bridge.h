// The app's native bridge, com.my.PrefsLink. On a phone it is a class of the app's own Java code that
// the game calls with the current activity; here it answers from the data directory the app resolved at
// start. The cloud save asks it where the preference file lies.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sdk {

class NativeBridge {
 public:
  static constexpr std::string_view kPrefsLinkClass = "com.my.PrefsLink";

  /// The data directory the preference store was made with.
  explicit NativeBridge(std::filesystem::path dataDir);

  /// The directory that holds the preference file, with no separator at the end: the caller appends
  /// "/" and the file's name.
  std::string PrefsFile() const;

  /// The bridge the program made, or null.
  static NativeBridge* Get() { return current_; }
  static void SetCurrent(NativeBridge* bridge) { current_ = bridge; }

 private:
  std::string prefsDirectory_;
  static inline NativeBridge* current_ = nullptr;
};

}  // namespace sdk
