/*
 * Builds the table of terms from CSV text and picks the language they are shown in. Load reads the
 * file and hands its bytes to Parse, which runs Read: header first, then terms, then the start
 * language, each step relying on the one before. Find turns a name or code into an index into
 * languages_, and that same index picks the text inside a term's entry in texts_. The current
 * language belongs to the instance, while the listeners are static and shared by all instances.
 */
#include "engine/locale/localization.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/locale/csv_table.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/load_error.h"

namespace engine {
namespace {

std::string LinePlace(int line) { return "line " + std::to_string(line); }

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\n") == std::string_view::npos; }

// "ru_RU.UTF-8" and "sr_RS@latin" carry an encoding and a variant that say nothing about the language.
std::string_view LocaleLanguagePart(std::string_view locale) { return locale.substr(0, locale.find_first_of(".@")); }

}  // namespace

LoadResult<Localization> Localization::Load(const ContentDirectory& content, std::string_view systemLocale) {
  const std::string shown(kTermsPath);
  // A folder opens like a file on some systems and then reads as an empty table.
  std::error_code ec;
  // With an error code passed in, a missing file does not throw here; it counts as no folder and
  // fails at the open below.
  if (std::filesystem::is_directory(content.root() / kTermsPath, ec)) return LoadError(shown, "", "", "is a folder, not a file");
  // Binary, so the bytes arrive unchanged; CsvTable deals with CRLF itself.
  std::ifstream in(content.root() / kTermsPath, std::ios::binary);
  if (!in) return LoadError(shown, "", "", "cannot be opened");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return Parse(bytes.str(), shown, systemLocale);
}

LoadResult<Localization> Localization::Parse(std::string_view csv, const std::string& file,
                                             std::string_view systemLocale) {
  return GuardLoadOf(file, [&] { return Read(csv, file, systemLocale); });
}

Localization Localization::Read(std::string_view csv, const std::string& file, std::string_view systemLocale) {
  const CsvTable table = Unwrap(CsvTable::Parse(csv, file));
  if (table.rows().empty()) throw LoadError(file, LinePlace(1), "", "there is no header row 'Key,English,...'");
  Localization localization;
  localization.ReadHeader(table.rows().front().fields, table.rows().front().line, file);
  for (std::size_t i = 1; i < table.rows().size(); ++i)
    localization.ReadTerm(table.rows()[i].fields, table.rows()[i].line, file);
  // Last, because it may write the preference: a file with a faulty row throws before anything is
  // saved.
  localization.ChooseStartLanguage(systemLocale);
  return localization;
}

void Localization::ReadHeader(const std::vector<std::string>& header, int line, const std::string& file) {
  const std::string place = LinePlace(line);
  if (header.size() < 2) throw LoadError(file, place, "", "the header needs the term column and at least one language");
  // Column 0 holds the terms, so column n becomes languages_[n - 1].
  for (std::size_t column = 1; column < header.size(); ++column) {
    Language language = Unwrap(Language::FromHeader(header[column], file, place));
    // Searched before the new language is added, or it would find itself. Disabled columns count
    // as well, but regions keep languages apart: "pt-BR" and "pt-PT" may both have a column.
    if (Find(language.name(), false, false) >= 0 || Find(language.code(), false, false) >= 0)
      throw LoadError(file, place, "", "the language '" + language.name() + "' has two columns");
    languages_.push_back(std::move(language));
  }
  // Exact match: a lone "en-GB" column does not serve as the English fallback.
  english_ = Find("en", false, false);
  if (english_ < 0) throw LoadError(file, place, "", "there is no English column [en]; every other language falls back to it");
  if (!languages_[english_].enabled())
    throw LoadError(file, place, "", "the English column cannot be disabled; every other language falls back to it");
}

void Localization::ReadTerm(const std::vector<std::string>& row, int line, const std::string& file) {
  const std::string& term = row.front();
  if (IsBlank(term)) throw LoadError(file, LinePlace(line), "", "the row has no term in its first column");
  // Dropping the term itself lines the texts up with languages_. CsvTable has already checked that
  // every row is as wide as the header, which is why Translate and Text can index without a range
  // check.
  const auto [where, added] = texts_.try_emplace(term, row.begin() + 1, row.end());
  if (!added) throw LoadError(file, LinePlace(line), "", "the term '" + term + "' is already in the file");
  order_.push_back(term);
}

void Localization::ChooseStartLanguage(std::string_view systemLocale) {
  current_ = english_;
  const std::string saved = PlayerPrefs::GetString(kLanguageKey);
  // Disabled languages are skipped, so a player whose saved language has since been disabled gets
  // a new choice. An empty saved name matches nothing and passes on without the warning.
  if (const int found = Find(saved, true, true); found >= 0) {
    current_ = found;
    return;
  }
  if (!saved.empty()) Log::Warn("Localization: the saved language '{}' is not offered any more; choosing again", saved);
  // "ru_RU.UTF-8" is cut to "ru_RU", normalised to "ru-ru" and found as "ru" on the regionless
  // pass. If nothing matches, current_ stays English.
  if (const int found = Find(LocaleLanguagePart(systemLocale), true, true); found >= 0) current_ = found;
  // Only where the game keeps preferences: a tool that reads the terms has no store to write to.
  if (PreferenceStore::Get() != nullptr) PlayerPrefs::SetString(kLanguageKey, languages_[current_].name());
}

std::string Localization::SystemLocale() {
  auto read = [](const char* variable) {
    const char* value = std::getenv(variable);
    // A string_view must not be built from null, so an unset variable reads as an empty one.
    return std::string_view(value != nullptr ? value : "");
  };
  return SystemLocaleOf(read("LANGUAGE"), read("LC_ALL"), read("LC_MESSAGES"), read("LANG"));
}

std::string Localization::SystemLocaleOf(std::string_view language, std::string_view lcAll, std::string_view lcMessages,
                                         std::string_view lang) {
  std::string_view locale;
  for (std::string_view value : {lcAll, lcMessages, lang}) {
    if (!value.empty()) {
      locale = value;
      break;
    }
  }
  // "C" and "POSIX" are what a bare system says when nobody chose a language; the C library then
  // ignores $LANGUAGE too, and English covers that.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return {};
  for (std::size_t start = 0; start < language.size();) {
    // The min turns "no more colons" into the end of the list. For ":de:fr" the first entry is
    // empty and skipped, then start 1 and end 3 give "de"; later entries are not looked at, even
    // when the game lacks the first language.
    const std::size_t end = std::min(language.find(':', start), language.size());
    if (end > start) return std::string(language.substr(start, end - start));
    start = end + 1;
  }
  return std::string(locale);
}

std::string Localization::Translate(std::string_view term) const {
  const auto found = texts_.find(term);
  if (found == texts_.end()) return std::string(term);
  const std::vector<std::string>& texts = found->second;
  if (!texts[current_].empty()) return texts[current_];
  if (!texts[english_].empty()) return texts[english_];
  return std::string(term);
}

std::string_view Localization::Text(std::string_view term, std::string_view language) const {
  const auto found = texts_.find(term);
  // Exact and including disabled languages, so a half-translated column can still be read; "en-GB"
  // does not find "en" here. The view returned points into texts_ and must not outlive this
  // instance.
  const int index = Find(language, false, false);
  if (found == texts_.end() || index < 0) return {};
  return found->second[index];
}

bool Localization::SetCurrentLanguage(std::string_view nameOrCode) {
  const int found = Find(nameOrCode, true, true);
  if (found < 0) {
    Log::Warn("Localization: there is no language '{}' to switch to; staying with {}", nameOrCode, currentLanguage().name());
    return false;
  }
  // Set before the listeners run, since they translate their texts again through the current
  // language. They are told even when the language was already the current one.
  current_ = found;
  // The name, not the code: it stays readable in the preference file and survives a code being refined.
  PlayerPrefs::SetString(kLanguageKey, languages_[found].name());
  // A copy: a listener may add or remove listeners (a text shown or hidden by the change).
  const std::map<int, std::function<void()>> listeners = languageListeners_;
  for (const auto& [id, listener] : listeners)
    if (languageListeners_.contains(id)) listener();
  return true;
}

int Localization::AddLanguageListener(std::function<void()> listener) {
  // Incremented before use, so ids start at 1 and are not reused after a removal; the map's order
  // by id is the order of adding.
  languageListeners_.emplace(++lastListener_, std::move(listener));
  return lastListener_;
}

void Localization::RemoveLanguageListener(int id) { languageListeners_.erase(id); }

bool Localization::HasLanguage(std::string_view nameOrCode, bool allowRegionless, bool skipDisabled) const {
  return Find(nameOrCode, allowRegionless, skipDisabled) >= 0;
}

std::vector<std::string> Localization::Terms() const { return order_; }

int Localization::Find(std::string_view nameOrCode, bool allowRegionless, bool skipDisabled) const {
  // An exact match wins over a regionless one, so "pt-PT" finds pt-PT even when pt-BR comes first.
  for (bool regionless : {false, true}) {
    // The second pass runs when regions may be ignored. "pt" with both "pt-BR" and "pt-PT" on
    // offer then gives whichever column comes first.
    if (regionless && !allowRegionless) break;
    for (std::size_t i = 0; i < languages_.size(); ++i) {
      if (skipDisabled && !languages_[i].enabled()) continue;
      if (languages_[i].Matches(nameOrCode, regionless)) return static_cast<int>(i);
    }
  }
  return -1;
}

std::string Localization::ToUpper(std::string_view text) {
  // The root locale, not the process's: the same text must give the same capitals on every machine.
  std::string upper;
  // Full case mapping can change the length: "ß" becomes "SS".
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(upper);
  return upper;
}

}  // namespace engine
