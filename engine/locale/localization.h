// Localization: the game's texts in every language of content/locale/terms.csv and the language the
// player reads them in. The app loads it at start and makes it current; menus and the HUD call
// Localization::Get()->Translate("Time's up"). Game thread only, like PlayerPrefs it saves through.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/locale/language.h"
#include "engine/reflect/content_directory.h"
#include "engine/reflect/load_result.h"

namespace engine {

class Localization {
 public:
  /// Where the terms live under content/, and the preference that remembers the player's choice.
  static constexpr std::string_view kTermsPath = "locale/terms.csv";
  static constexpr std::string_view kLanguageKey = "Language";

  /// terms.csv of the content folder, or the error naming the file and line.
  static LoadResult<Localization> Load(const ContentDirectory& content, std::string_view systemLocale = SystemLocale());
  /// The CSV text itself, `file` being the name errors give. The header row is `Key,English,Russian...`
  /// (each language cell as Language::FromHeader reads it), then one row per term; terms are unique and
  /// not empty, and there must be an English column, the fallback of every other. The language to start
  /// with is the saved one, else the one `systemLocale` ("ru_RU.UTF-8") names, else English.
  static LoadResult<Localization> Parse(std::string_view csv, const std::string& file, std::string_view systemLocale = SystemLocale());

  /// The locale the player's system runs in, from $LC_ALL, $LC_MESSAGES or $LANG; empty when unset or "C".
  static std::string SystemLocale();

  /// The current language's text; an empty or missing one gives English, then the term itself, so a
  /// forgotten translation shows up as readable words rather than a blank label.
  std::string Translate(std::string_view term) const;
  /// One cell as written, no fallback; empty when the term or language is unknown.
  std::string_view Text(std::string_view term, std::string_view language) const;

  /// Makes the language that `nameOrCode` names (as HasLanguage does) current and saves its name under
  /// kLanguageKey. False, with a warning and nothing changed, for an unknown or disabled language.
  bool SetCurrentLanguage(std::string_view nameOrCode);
  bool HasLanguage(std::string_view nameOrCode, bool allowRegionless = true, bool skipDisabled = true) const;
  const Language& currentLanguage() const { return languages_[current_]; }
  const std::vector<Language>& languages() const { return languages_; }
  /// The terms in file order.
  std::vector<std::string> Terms() const;

  /// Upper case by Unicode rules ("Время вышло" -> "ВРЕМЯ ВЫШЛО") for titles and buttons drawn in capitals.
  static std::string ToUpper(std::string_view text);

  /// The instance game code reaches; the caller owns it and clears it (nullptr) before destroying it.
  static Localization* Get() { return instance_; }
  static void SetCurrent(Localization* localization) { instance_ = localization; }

 private:
  // The reader itself; its faults unwind to Parse.
  static Localization Read(std::string_view csv, const std::string& file, std::string_view systemLocale);
  Localization() = default;
  void ReadHeader(const std::vector<std::string>& header, int line, const std::string& file);
  void ReadTerm(const std::vector<std::string>& row, int line, const std::string& file);
  void ChooseStartLanguage(std::string_view systemLocale);
  /// Index into languages_, or -1.
  int Find(std::string_view nameOrCode, bool allowRegionless, bool skipDisabled) const;

  std::vector<Language> languages_;
  /// Texts per term, one per language in languages_ order.
  std::map<std::string, std::vector<std::string>, std::less<>> texts_;
  std::vector<std::string> order_;
  int english_ = 0;
  int current_ = 0;

  static inline Localization* instance_ = nullptr;
};

}  // namespace engine
