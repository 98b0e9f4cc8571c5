// Localization: the game's texts in every language of content/locale/terms.csv and the language the
// player reads them in. The app loads it at start and makes it current; menus and the HUD call
// Localization::Get()->Translate("Time's up"). Game thread only, like PlayerPrefs it saves through.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/locale/language.h"
#include "engine/reflect/content_directory.h"
#include "engine/reflect/load_result.h"

namespace engine {

class Localization : public Service<Localization> {
 public:
  /// Where the terms live under content/, and the preference that remembers the player's choice.
  static constexpr std::string_view kTermsPath = "locale/terms.csv";
  static constexpr std::string_view kLanguageKey = "Language";

  /// terms.csv of the content folder, or the error naming the file and line. A first start (no
  /// usable saved language) keeps the language it chose in the preference store, so a later change of
  /// the system locale does not switch the game under the player.
  static LoadResult<Localization> Load(const ContentDirectory& content, std::string_view systemLocale = SystemLocale());
  /// The CSV text itself, `file` being the name errors give. The header row is `Key,English,Russian...`
  /// (each language cell as Language::FromHeader reads it), then one row per term; terms are unique and
  /// not empty, and there must be an English column, the fallback of every other. The language to start
  /// with is the saved one, else the one `systemLocale` ("ru_RU.UTF-8") names, else English.
  static LoadResult<Localization> Parse(std::string_view csv, const std::string& file, std::string_view systemLocale = SystemLocale());

  /// The locale the player's system shows messages in, from $LANGUAGE, $LC_ALL, $LC_MESSAGES and $LANG
  /// as SystemLocaleOf reads them.
  static std::string SystemLocale();
  /// What the C library's message lookup would take: the first of `lcAll`, `lcMessages`, `lang` that is
  /// set decides the locale; "C" or "POSIX" there (or none set) means no language was chosen: empty.
  /// Otherwise the first entry of the colon-separated `language` list, when it has one, wins.
  static std::string SystemLocaleOf(std::string_view language, std::string_view lcAll, std::string_view lcMessages,
                                    std::string_view lang);

  /// The current language's text; an empty or missing one gives English, then the term itself, so a
  /// forgotten translation shows up as readable words rather than a blank label.
  std::string Translate(std::string_view term) const;
  /// One cell as written, no fallback; empty when the term or language is unknown.
  std::string_view Text(std::string_view term, std::string_view language) const;

  /// Makes the language that `nameOrCode` names (as HasLanguage does) current, saves its name under
  /// kLanguageKey and tells the language listeners. False, with a warning and nothing changed, for an
  /// unknown or disabled language.
  bool SetCurrentLanguage(std::string_view nameOrCode);
  bool HasLanguage(std::string_view nameOrCode, bool allowRegionless = true, bool skipDisabled = true) const;
  const Language& currentLanguage() const { return languages_[current_]; }
  const std::vector<Language>& languages() const { return languages_; }
  /// The terms in file order.
  std::vector<std::string> Terms() const;

  /// Upper case by Unicode rules ("Время вышло" -> "ВРЕМЯ ВЫШЛО") for titles and buttons drawn in capitals.
  static std::string ToUpper(std::string_view text);

  /// Called, in the order added, after any instance's SetCurrentLanguage succeeds: the texts on screen
  /// translate themselves again through it. Listeners live apart from the instances, so a text never
  /// holds on to a Localization that is gone. The id is never 0; removing an unknown id does nothing.
  static int AddLanguageListener(std::function<void()> listener);
  static void RemoveLanguageListener(int id);

  // Game code reaches the game's terms through Localization::Get(); the owner installs them with a
  // Service<Localization>::Scope.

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

  static inline std::map<int, std::function<void()>> languageListeners_;
  static inline int lastListener_ = 0;
};

}  // namespace engine
