// The files behind one preference store: the main file, its backup, the temporary file every save goes
// through and the names broken files are set aside under. PreferenceStore drives it and does the
// logging; this only touches the disk and says what went wrong.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PreferenceFiles {
 public:
  enum class ReadStatus { kRead, kMissing, kFailed };
  /// No preference file is ever this large; anything at the path that is larger is broken, as is
  /// anything that is not a regular file (a pipe there must not hang the start).
  static constexpr std::size_t kMostFileBytes = std::size_t(16) << 20;
  /// How many "<file>.broken-N" names SetAside tries before it gives up.
  static constexpr int kMostSetAsideCopies = 10000;

  explicit PreferenceFiles(std::filesystem::path mainFile);

  const std::filesystem::path& mainFile() const { return main_; }
  const std::filesystem::path& backupFile() const { return backup_; }

  /// The whole file; kMissing when there is no such file, kFailed (with `error`) when it exists but
  /// cannot be read or is not a regular file of at most kMostFileBytes.
  static ReadStatus Read(const std::filesystem::path& file, std::string& bytes, std::string& error);

  /// Puts `bytes` in the main file so that a crash at any moment leaves either the old or the new file
  /// whole, and keeps the old one as the backup. `previousBytes` (may be null) is what the main file
  /// holds now, for filesystems that cannot hard-link it into the backup. False with `error` when the
  /// new file is not safely in place; a backup that could not be kept only fills `backupProblem`.
  bool Replace(std::string_view bytes, const std::string* previousBytes, std::string& error,
               std::string& backupProblem) const;

  /// Moves `file` to the first free "<file>.broken-N" without ever replacing an earlier one.
  static bool SetAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& error);

 private:
  void KeepBackup(const std::string* previousBytes, std::string& problem) const;

  std::filesystem::path main_;
  std::filesystem::path backup_;
  std::filesystem::path temporary_;
  std::filesystem::path backupTemporary_;
  std::filesystem::path directory_;
};

}  // namespace engine
