#include "engine/prefs/preference_store.h"

#include <bit>
#include <exception>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

using Value = PreferenceDocument::Value;

// Setting a value the store already holds must not dirty it, or every frame that re-applies a setting
// would cost a save. Floats compare by bits so -0 and a changed NaN still count as changes.
bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// A refused key may be any bytes; the log shows it without breaking the terminal or the log file.
std::string Printable(std::string_view text) {
  constexpr std::size_t kMostShown = 64;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMostShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("\\x{:02x}", c);
    }
  }
  if (text.size() > kMostShown) out += "...";
  return out;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path dataDir) : files_(std::move(dataDir) / kFileName) {}

PreferenceStore::LoadResult PreferenceStore::Load() {
  entries_.clear();
  setAside_.clear();
  fileBytes_.reset();
  dirty_ = false;
  saveBlocked_ = false;
  loaded_ = true;
  const std::string mainName = files_.mainFile().string();
  const std::string backupName = files_.backupFile().string();

  std::string bytes;
  std::string mainProblem;
  std::vector<std::string> dropped;
  const PreferenceFiles::ReadStatus mainStatus = PreferenceFiles::Read(files_.mainFile(), bytes, mainProblem);
  if (mainStatus == PreferenceFiles::ReadStatus::kRead &&
      PreferenceDocument::Parse(bytes, entries_, mainProblem, &dropped)) {
    fileBytes_ = std::move(bytes);
    ReportDropped(files_.mainFile(), dropped);
    return LoadResult::kLoaded;
  }
  const bool mainBroken = mainStatus != PreferenceFiles::ReadStatus::kMissing;
  std::string mainFate;
  if (mainBroken) SetAside(files_.mainFile(), mainProblem, mainFate);

  dropped.clear();
  std::string backupBytes;
  std::string backupProblem;
  const PreferenceFiles::ReadStatus backupStatus = PreferenceFiles::Read(files_.backupFile(), backupBytes, backupProblem);
  if (backupStatus == PreferenceFiles::ReadStatus::kMissing) {
    if (!mainBroken) {
      WarnAboutEarlierBrokenFiles();
      return LoadResult::kFresh;
    }
    Log::Error("the preference file {} is broken ({}) and {}; there is no backup {}, so the game starts with "
               "empty preferences",
               mainName, mainProblem, mainFate, backupName);
    return LoadResult::kStartedEmpty;
  }
  if (backupStatus == PreferenceFiles::ReadStatus::kRead &&
      PreferenceDocument::Parse(backupBytes, entries_, backupProblem, &dropped)) {
    // The main file is gone or set aside: the next save writes it again from what the backup held.
    dirty_ = true;
    ReportDropped(files_.backupFile(), dropped);
    if (mainBroken) {
      Log::Error("the preference file {} is broken ({}) and {}; loaded the backup {} instead", mainName,
                 mainProblem, mainFate, backupName);
    } else {
      Log::Warn("the preference file {} is missing; loaded the backup {} instead", mainName, backupName);
    }
    return LoadResult::kRestoredFromBackup;
  }
  std::string backupFate;
  SetAside(files_.backupFile(), backupProblem, backupFate);
  if (mainBroken) {
    Log::Error("the preference file {} is broken ({}) and {}; its backup {} is broken too ({}) and {}; the game "
               "starts with empty preferences",
               mainName, mainProblem, mainFate, backupName, backupProblem, backupFate);
  } else {
    Log::Error("the preference file {} is missing and its backup {} is broken ({}) and {}; the game starts with "
               "empty preferences",
               mainName, backupName, backupProblem, backupFate);
  }
  return LoadResult::kStartedEmpty;
}

// Entries the file could not carry are gone from the store; the next save writes the file without
// them, so it is well-formed again; the old bytes stay behind as the backup of that save.
void PreferenceStore::ReportDropped(const std::filesystem::path& file, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    Log::Error("the preference \"{}\" in {} was dropped: its key or text is not valid UTF-8 or holds a character "
               "the file cannot carry",
               Printable(key), file.string());
  }
  if (!keys.empty()) dirty_ = true;
}

// A start after one that found only broken files looks like a first start; the player's old bytes are
// still on disk, and whoever reads the log should be pointed at them.
void PreferenceStore::WarnAboutEarlierBrokenFiles() const {
  for (const std::filesystem::path& file : {filePath(), backupPath()}) {
    const std::filesystem::path earlier = file.string() + ".broken-1";
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(earlier, ec))) {
      Log::Warn("there is no preference file {} yet, but broken ones set aside earlier are kept, starting with {}",
                filePath().string(), earlier.string());
      return;
    }
  }
}

bool PreferenceStore::SetAside(const std::filesystem::path& file, const std::string& why, std::string& fate) {
  std::filesystem::path movedTo;
  std::string problem;
  const bool moved = PreferenceFiles::SetAside(file, movedTo, problem);
  if (!movedTo.empty()) setAside_.push_back(movedTo);
  if (moved) {
    fate = "was moved to " + movedTo.string();
  } else if (!movedTo.empty()) {
    fate = "was copied to " + movedTo.string() + " (" + problem + ")";
  } else {
    // Its bytes exist nowhere else: a save now would replace the only copy of the player's progress.
    saveBlocked_ = true;
    fate = "could not be moved aside (" + problem + "), so nothing will be saved over it";
    Log::Error("the preference file {} cannot be read ({}) nor moved aside; the preferences will not be saved "
               "until the next start",
               file.string(), why);
  }
  return moved;
}

bool PreferenceStore::Save() {
  try {
    if (!loaded_) return RefuseSave("the store was never loaded, and saving would replace a file nobody has read");
    if (saveBlocked_) return RefuseSave("a preference file that could not be read is still in the way at " + filePath().string());
    if (!dirty_) return true;
    std::string bytes = PreferenceDocument::Write(entries_);
    // A file the next start would refuse as broken must not replace one it can read.
    if (bytes.size() > PreferenceFiles::kMostFileBytes) {
      return RefuseSave(fmt::format("the preferences take {} bytes, more than the {} a preference file may hold",
                                    bytes.size(), PreferenceFiles::kMostFileBytes));
    }
    std::string problem;
    std::string backupProblem;
    const bool saved = files_.Replace(bytes, fileBytes_ ? &*fileBytes_ : nullptr, problem, backupProblem);
    if (backupProblem != lastBackupProblem_ && !backupProblem.empty()) {
      Log::Warn("could not keep the previous preferences as the backup ({}); {} stays as it was", backupProblem,
                backupPath().string());
    }
    lastBackupProblem_ = std::move(backupProblem);
    if (!saved) return RefuseSave(problem);
    fileBytes_ = std::move(bytes);
    dirty_ = false;
    if (failedSaves_ > 0) {
      Log::Info("saved the preferences to {} again, after {} failed attempts", filePath().string(), failedSaves_);
    }
    failedSaves_ = 0;
    lastSaveProblem_.clear();
    return true;
  } catch (const std::exception& e) {
    return RefuseSave(e.what());
  } catch (...) {
    return false;
  }
}

// The frame loop calls Save after every frame that changed the store, so a disk that keeps failing
// would fill the log: a failure is logged when it starts and when its reason changes.
bool PreferenceStore::RefuseSave(const std::string& problem) {
  ++failedSaves_;
  if (problem != lastSaveProblem_) {
    Log::Error("cannot save the preferences: {} (the progress since the last save is only in memory)", problem);
    lastSaveProblem_ = problem;
  }
  return false;
}

bool PreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t def) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value != nullptr ? *value : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  const auto* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string def) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  const auto* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : def;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!PreferenceDocument::IsStorable(value)) {
    Log::Error("the preference \"{}\" was not set: its text is not valid UTF-8 or holds a character the file cannot "
               "carry (\"{}\")",
               Printable(key), Printable(value));
    return;
  }
  Set(key, std::string(value));
}

void PreferenceStore::Set(std::string_view key, Value value) {
  if (!PreferenceDocument::IsStorable(key)) {
    Log::Error("the preference key \"{}\" was refused: it is not valid UTF-8 or holds a character the file cannot carry",
               Printable(key));
    return;
  }
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
    dirty_ = true;
  } else if (!SameValue(it->second, value)) {
    it->second = std::move(value);
    dirty_ = true;
  }
}

void PreferenceStore::DeleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  dirty_ = true;
}

}  // namespace engine
