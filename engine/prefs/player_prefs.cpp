#include "engine/prefs/player_prefs.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace engine {

bool PlayerPrefs::HasKey(std::string_view key) { return current_ != nullptr && current_->HasKey(key); }

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t def) {
  return current_ != nullptr ? current_->GetInt(key, def) : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
  return current_ != nullptr ? current_->GetFloat(key, def) : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string def) {
  return current_ != nullptr ? current_->GetString(key, std::move(def)) : def;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  if (current_ == nullptr) return DropWrite("SetInt", key);
  current_->SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (current_ == nullptr) return DropWrite("SetFloat", key);
  current_->SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (current_ == nullptr) return DropWrite("SetString", key);
  current_->SetString(key, value);
}

void PlayerPrefs::DeleteAll() {
  if (current_ == nullptr) return DropWrite("DeleteAll", "");
  current_->DeleteAll();
}

bool PlayerPrefs::Save() {
  if (current_ == nullptr) {
    DropWrite("Save", "");
    return false;
  }
  return current_->Save();
}

void PlayerPrefs::SetCurrent(PreferenceStore* store) {
  if (store != nullptr && droppedWrites_ > 0) {
    Log::Warn("{} preference writes made while there was no store were lost", droppedWrites_);
  }
  droppedWrites_ = 0;
  current_ = store;
}

// Code that writes before the store exists usually does it every frame; one line says it happens.
void PlayerPrefs::DropWrite(std::string_view call, std::string_view key) {
  if (droppedWrites_++ == 0) {
    Log::Error("PlayerPrefs::{}(\"{}\") was dropped: there is no preference store yet (later writes are dropped "
               "quietly until there is one)",
               call, key);
  }
}

}  // namespace engine
