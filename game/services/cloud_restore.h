// CloudRestore: turns a downloaded cloud saved game back into the preference store. The payload is
// a preference file from any device (an XML root of int, float and string elements, any order); it
// is read whole into a new set of keys first, and only then does that set replace every key of the
// store, saved once and atomically, so that no moment of a restore leaves an empty save on disk.
// PlayGames restores through it; the tests drive it directly.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/preference_document.h"

namespace game {

class CloudRestore {
 public:
  /// Beside the preference file, in the directory the native bridge names.
  static constexpr const char* kTemporaryFile = "/com.Tobrik.Vornhaul.v2.playerprefsTemp.xml";
  /// The most of a value a skipped element's log line shows.
  static constexpr std::size_t kMostLoggedValue = 64;

  /// How far a restore has gone, for those who watch it (the tests that kill it at every step).
  enum class Step { TemporaryFileWritten, PayloadRead, KeysReplaced, Saved };
  using Observer = std::function<void(Step)>;

  /// The payload's keys, in a set that has not touched the store. False when the bytes are no XML
  /// document with a root element. An element whose value does not read is left out, with its
  /// log line in `skipped`; elements of another name are ignored.
  static bool Read(std::string_view bytes, engine::PreferenceDocument::Entries& keys, std::vector<std::string>& skipped);
  /// Writes the bytes to the temporary file in `directory`, reads them back as a payload and, when
  /// they read, makes its keys the store's only keys and saves. True when the store holds them
  /// (the caller then starts the game again); false changes nothing of the store.
  static bool Restore(std::span<const std::uint8_t> bytes, const std::string& directory, const Observer& observer = {});
  /// The debug-log line of a skipped element, each part cut to a safe length with its control
  /// characters escaped, so that no payload can forge a log line.
  static std::string SkippedLine(std::string_view element, std::string_view name, std::string_view value);
};

}  // namespace game
