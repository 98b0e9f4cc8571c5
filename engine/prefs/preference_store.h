// The game's persistent preferences: ints, floats and strings by key in one XML file in the data
// directory. The player's progress (money, upgrades, records) lives only here, so a save is atomic with
// a backup and a load recovers from broken files instead of starting over. The app owns one and the
// frame loop saves it; game code reaches it through PlayerPrefs. Use it from the game thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/prefs/preference_document.h"
#include "engine/prefs/preference_files.h"

namespace engine {

/// Code reaches the run's store through PreferenceStore::Get() (or the PlayerPrefs facade); its owner
/// installs it with a Service<PreferenceStore>::Scope.
class PreferenceStore : public Service<PreferenceStore> {
 public:
  static constexpr std::string_view kFileName = "com.Tobrik.Vornhaul.v2.playerprefs.xml";

  enum class LoadResult {
    kLoaded,              ///< the file read cleanly
    kFresh,               ///< there is no file and no backup: a first start
    kRestoredFromBackup,  ///< the file was missing or broken and the backup was used; the store is dirty
    kStartedEmpty,        ///< files existed but none read; they are set aside (setAsideFiles()), not deleted
  };

  explicit PreferenceStore(std::filesystem::path dataDir);
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// Replaces the contents with what is on disk, recovering from a broken file as it goes. Logs what it
  /// had to do. Until a load, Save refuses: it would overwrite a file nobody has read.
  LoadResult Load();
  /// Writes the store if it changed since the last successful save. False (and logged, once per kind of
  /// failure) when it could not; the store stays dirty so a later save tries again. Never throws.
  bool Save();

  bool HasKey(std::string_view key) const;
  /// A key that is absent or holds another type gives `def`.
  std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string def = "") const;
  /// A key holds one type; setting another replaces it. A key or string the file cannot carry (not
  /// valid UTF-8, or a control character other than tab, newline and carriage return, or U+FFFE/FFFF)
  /// is refused with an error log; a load drops such entries the same way.
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteAll();

  /// Changed since the last successful save (or since a load that restored the backup).
  bool dirty() const { return dirty_; }
  const std::filesystem::path& filePath() const { return files_.mainFile(); }
  const std::filesystem::path& backupPath() const { return files_.backupFile(); }
  /// Where the last load moved the broken files it found.
  const std::vector<std::filesystem::path>& setAsideFiles() const { return setAside_; }
  const PreferenceDocument::Entries& entries() const { return entries_; }

 private:
  void Set(std::string_view key, PreferenceDocument::Value value);
  bool RefuseSave(const std::string& problem);
  bool SetAside(const std::filesystem::path& file, const std::string& why, std::string& fate);
  void WarnAboutEarlierBrokenFiles() const;
  void ReportDropped(const std::filesystem::path& file, const std::vector<std::string>& keys);

  PreferenceFiles files_;
  PreferenceDocument::Entries entries_;
  /// What the main file holds now, for backing it up where hard links are not available.
  std::optional<std::string> fileBytes_;
  std::vector<std::filesystem::path> setAside_;
  std::string lastSaveProblem_;
  std::string lastBackupProblem_;
  int failedSaves_ = 0;
  bool loaded_ = false;
  bool dirty_ = false;
  /// Set when a file that could not be read could not be moved aside either: saving would destroy it.
  bool saveBlocked_ = false;
};

}  // namespace engine
