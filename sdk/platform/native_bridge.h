// The app's native bridge, com.my.PrefsLink. On a phone it is a class of the app's own Java code that
// the game calls with the current activity; here it answers from the data directory the app resolved at
// start. The cloud save asks it where the preference file lies.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/service.h"

namespace sdk {

/// Game code reaches the program's service through NativeBridge::Get() (null when none is installed); the
/// program installs it with a Service<NativeBridge>::Scope for its run, tests their recorder.
class NativeBridge : public engine::Service<NativeBridge> {
 public:
  static constexpr std::string_view kPrefsLinkClass = "com.my.PrefsLink";

  /// The data directory the preference store was made with.
  explicit NativeBridge(std::filesystem::path dataDir);

  /// The directory that holds the preference file, with no separator at the end: the caller appends
  /// "/" and the file's name.
  std::string PrefsFile() const;

 private:
  std::string prefsDirectory_;
};

}  // namespace sdk
