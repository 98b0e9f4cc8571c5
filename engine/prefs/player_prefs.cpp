/*
 * Forwards static preference calls to whichever store is current. Reads fall back to the caller's
 * default in silence, while setters, DeleteAll and Save share Writable, which tallies and logs the
 * calls lost for want of a store.
 */
#include "engine/prefs/player_prefs.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace engine {

namespace {
// Looked up on each call rather than cached, so a store installed later is picked up.
PreferenceStore* Store() { return PreferenceStore::Get(); }
}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) { return Store() != nullptr && Store()->HasKey(key); }

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t def) {
  return Store() != nullptr ? Store()->GetInt(key, def) : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
  return Store() != nullptr ? Store()->GetFloat(key, def) : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string def) {
  // Only one branch runs, so def is still intact when it is returned without a store.
  return Store() != nullptr ? Store()->GetString(key, std::move(def)) : def;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  if (PreferenceStore* store = Writable("SetInt", key)) store->SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (PreferenceStore* store = Writable("SetFloat", key)) store->SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (PreferenceStore* store = Writable("SetString", key)) store->SetString(key, value);
}

void PlayerPrefs::DeleteAll() {
  if (PreferenceStore* store = Writable("DeleteAll", "")) store->DeleteAll();
}

bool PlayerPrefs::Save() {
  PreferenceStore* store = Writable("Save", "");
  // A Save without a store also adds to the dropped count.
  return store != nullptr && store->Save();
}

// Code that writes before the store exists usually does it every frame; one line says it happens,
// and one more how many were lost once a store is there again.
PreferenceStore* PlayerPrefs::Writable(std::string_view call, std::string_view key) {
  PreferenceStore* store = Store();
  if (store == nullptr) {
    // Three storeless calls log one error and leave the count at 3; the next call that finds a
    // store warns of 3 and still goes through.
    if (droppedWrites_++ == 0) {
      Log::Error("PlayerPrefs::{}(\"{}\") was dropped: there is no preference store yet (later writes are dropped "
                 "quietly until there is one)",
                 call, key);
    }
  } else if (droppedWrites_ > 0) {
    Log::Warn("{} preference writes made while there was no store were lost", droppedWrites_);
    // Zeroing stops the warning repeating and re-arms the error for another gap.
    droppedWrites_ = 0;
  }
  return store;
}

}  // namespace engine
