// What game code calls to keep progress and settings: PlayerPrefs::GetInt("Money") and friends forward
// to the preference store installed for the run (PreferenceStore::Get(), the app's store from start to
// exit). Without a store, reads give the defaults and
// writes are dropped with an error in the log. Game thread only, like the store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

class PlayerPrefs {
 public:
  static bool HasKey(std::string_view key);
  static std::int32_t GetInt(std::string_view key, std::int32_t def = 0);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static std::string GetString(std::string_view key, std::string def = "");
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteAll();
  /// False when there is no store or it could not save.
  static bool Save();

 private:
  static PreferenceStore* Writable(std::string_view call, std::string_view key);

  static inline int droppedWrites_ = 0;
};

}  // namespace engine
