// ReplayStartFiles: the data files a recorded run started from (the save and what else decides the
// run), taken from the data directory when the run is recorded and put back before a replay reads
// them. What a replay finds in their place, a player's own save, is never overwritten: it is moved
// aside under a name of its own first.
#pragma once

#include <filesystem>
#include <string>

#include "engine/app/replay_file.h"

namespace engine {

class ReplayStartFiles {
 public:
  /// `name` in `dir` as it is now (absent, or its bytes); false with `error` when something is there
  /// that cannot be read as one of the game's files.
  static bool Take(const std::filesystem::path& dir, const std::string& name, ReplayFile::StartFile& out,
                   std::string& error);
  /// Makes `name` in `dir` what `file` says it was: written whole (through a temporary file) when it
  /// was there, gone when it was not. Something else there is moved to the first free
  /// "<name>.before-replay-N", named in `setAside`. False with `error` when the disk refuses.
  static bool Restore(const std::filesystem::path& dir, const std::string& name, const ReplayFile::StartFile& file,
                      std::string& setAside, std::string& error);
  /// A new, empty data directory for a replay that was not given one, or empty with `error`.
  static std::filesystem::path FreshDirectory(std::string& error);
};

}  // namespace engine
