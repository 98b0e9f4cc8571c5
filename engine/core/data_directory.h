// Where the game keeps what it writes: the preference store, analytics, crash reports, cloud saves.
// Resolved once at start from the command line and the environment, and created if missing.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataDirectory {
 public:
  /// `--data-dir` when given, else $VORNHAUL_DATA_DIR, else $XDG_DATA_HOME/vornhaul,
  /// else ~/.local/share/vornhaul. Relative paths are taken from the working directory.
  static std::filesystem::path Resolve(const std::string& commandLineValue);
  /// Makes sure the directory exists; false (with a log line) when it cannot be created.
  static bool Ensure(const std::filesystem::path& dir);
};

}  // namespace engine
