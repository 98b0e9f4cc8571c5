#include "game/services/cloud_restore.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "engine/core/log.h"
#include "engine/prefs/preference_files.h"
#include "engine/prefs/preference_store.h"
#include "sdk/games/atomic_file.h"

namespace game {
namespace {

using Entries = engine::PreferenceDocument::Entries;

// Numbers as the phone's own reader takes them: blanks around, an optional sign, "." for decimals
// whatever the locale. Nothing else may follow.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// A volume or a record of infinity or NaN would spoil every sum it joins: such a value does not read.
bool ParseFloat(std::string_view text, float& out) { return ParseNumber(text, out) && std::isfinite(out); }

// One element of the payload: restored into `keys`, or false when its value does not read.
bool RestoreElement(const pugi::xml_node& element, Entries& keys) {
  const std::string_view kind = element.name();
  const std::string name = element.attribute("name").value();
  const std::string_view value = element.attribute("value").value();
  if (!engine::PreferenceDocument::IsStorable(name)) return false;
  if (kind == "int") {
    std::int32_t number = 0;
    if (!ParseNumber(value, number)) return false;
    keys.insert_or_assign(name, number);
  } else if (kind == "float") {
    float number = 0.0f;
    if (!ParseFloat(value, number)) return false;
    keys.insert_or_assign(name, number);
  } else {
    const std::string text = element.text().get();
    if (!engine::PreferenceDocument::IsStorable(text)) return false;
    keys.insert_or_assign(name, text);
  }
  return true;
}

// A part of a log line: at most a few dozen bytes, every byte below a space or above the ASCII range
// written as \xNN, so a line break or an escape sequence in a payload stays inside its own line.
std::string Safe(std::string_view text) {
  std::string out;
  const bool cut = text.size() > CloudRestore::kMostLoggedValue;
  for (const char c : text.substr(0, CloudRestore::kMostLoggedValue)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f || c == '\\') out += fmt::format("\\x{:02x}", byte);
    else out += c;
  }
  if (cut) out += "...";
  return out;
}

}  // namespace

std::string CloudRestore::SkippedLine(std::string_view element, std::string_view name, std::string_view value) {
  return "aga55++++" + Safe(element) + "+++++" + Safe(name) + "+++++" + Safe(value);
}

bool CloudRestore::Read(std::string_view bytes, Entries& keys, std::vector<std::string>& skipped) {
  keys.clear();
  skipped.clear();
  if (bytes.empty()) return false;
  pugi::xml_document document;
  // No entity or doctype is expanded by this reader; a file that does not parse whole is refused.
  const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) return false;
  const pugi::xml_node root = document.document_element();
  if (!root) return false;
  for (const pugi::xml_node& element : root.children()) {
    if (element.type() != pugi::node_element) continue;
    const std::string_view kind = element.name();
    if (kind != "int" && kind != "float" && kind != "string") continue;
    if (!RestoreElement(element, keys))
      skipped.push_back(SkippedLine(kind, element.attribute("name").value(), element.attribute("value").value()));
  }
  return true;
}

bool CloudRestore::Restore(std::span<const std::uint8_t> bytes, const std::string& directory, const Observer& observer) {
  const auto notify = [&observer](Step step) {
    if (observer) observer(step);
  };
  if (bytes.empty()) {
    engine::Log::Warn("cloud save: the saved game holds no data; nothing is restored");
    return false;
  }
  // No preference file is larger than the store itself would read.
  if (bytes.size() > engine::PreferenceFiles::kMostFileBytes) {
    engine::Log::Warn("cloud save: the saved game holds {} bytes, more than a preference file can; nothing is restored",
                      bytes.size());
    return false;
  }
  engine::PreferenceStore* store = engine::PreferenceStore::Get();
  if (store == nullptr || directory.empty()) {
    engine::Log::Error("cloud save: no preference store to restore into");
    return false;
  }
  const std::filesystem::path temporary = directory + kTemporaryFile;
  std::string error;
  if (!sdk::AtomicFile::Write(temporary, bytes, error)) {
    engine::Log::Error("cloud save: the download cannot be kept for the restore: {}", error);
    return false;
  }
  notify(Step::TemporaryFileWritten);
  std::vector<std::uint8_t> kept;
  if (sdk::AtomicFile::Read(temporary, kept, error, engine::PreferenceFiles::kMostFileBytes) != sdk::AtomicFile::ReadResult::Read) {
    engine::Log::Error("cloud save: the download does not read back: {}", error);
    return false;
  }
  Entries keys;
  std::vector<std::string> skipped;
  if (!Read({reinterpret_cast<const char*>(kept.data()), kept.size()}, keys, skipped)) {
    engine::Log::Warn("cloud save: the saved game is not a preference file; nothing is restored");
    return false;
  }
  for (const std::string& line : skipped) engine::Log::Info("{}", line);
  notify(Step::PayloadRead);
  // The store changes in memory only, all at once; the one save below puts it on disk whole.
  store->DeleteAll();
  for (const auto& [key, value] : keys) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) store->SetInt(key, *number);
    else if (const auto* real = std::get_if<float>(&value)) store->SetFloat(key, *real);
    else store->SetString(key, std::get<std::string>(value));
  }
  notify(Step::KeysReplaced);
  if (!store->Save()) engine::Log::Error("cloud save: the restored keys could not be saved yet; the game keeps trying");
  notify(Step::Saved);
  engine::Log::Info("cloud save: restored {} keys", keys.size());
  return true;
}

}  // namespace game
