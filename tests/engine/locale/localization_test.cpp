/*
 * Checks how the term table picks a language, looks up text and remembers the choice. Parse takes
 * the CSV and a system locale but no preference store: it reaches the store through the installed
 * service, so a store has to be loaded and installed before a Localization is made. A usable saved
 * language comes first, then the system locale, then English. SetCurrentLanguage writes to the
 * same store, which is how a second Localization sees what the first one chose.
 */
#include "engine/locale/localization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/temp_data_dir.h"
#include "engine/reflect/content.h"
#include "engine/reflect/load_error.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// The gaps are deliberate: "Finish" has text in English and the disabled German alone, and
// "Drowned" has none in any language. The two Portuguese columns differ only by region, with pt-BR
// first.
constexpr std::string_view kTerms =
    "Key,English,Russian [ru],Brazilian Portuguese [pt-BR],Portuguese [pt-PT],German (disabled)\n"
    "Time's up,Time's up,Время вышло,Tempo esgotado,Tempo esgotado,Zeit ist um\n"
    "Finish,Finish,,,,Ziel\n"
    "Drowned,,,,,\n";

// Every test gets a fresh preference store of its own, the way the app provides one at start.
class LocalizationTest : public ::testing::Test {
 protected:
  // The store is loaded before it is installed, so what Parse finds through the service is already
  // filled in.
  LocalizationTest() {
    store_.Load();
    installed_.emplace(store_);
  }

  static Localization Make(std::string_view systemLocale = "") { return *Localization::Parse(kTerms, "t.csv", systemLocale); }

  // The order of these members matters: the store is built from the directory's path, and
  // destruction runs backwards, so the service is uninstalled before the store goes, and the store
  // before its directory.
  TempDataDir dir_;
  PreferenceStore store_{dir_.path()};
  std::optional<Service<PreferenceStore>::Scope> installed_;
};

// Translate goes from the current language to English and then to the term itself. Text returns
// the bare cell of the language asked for, so the empty Russian cell of "Finish" stays empty
// there.
TEST_F(LocalizationTest, TranslateFallsBackToEnglishThenToTheTerm) {
  Localization localization = Make();
  ASSERT_TRUE(localization.SetCurrentLanguage("Russian"));
  EXPECT_EQ(localization.Translate("Time's up"), "Время вышло");
  EXPECT_EQ(localization.Translate("Finish"), "Finish") << "an empty Russian cell shows English";
  EXPECT_EQ(localization.Translate("Drowned"), "Drowned") << "no text at all shows the term";
  EXPECT_EQ(localization.Translate("Never written"), "Never written");
  EXPECT_EQ(localization.Text("Finish", "ru"), "");
  EXPECT_EQ(localization.Text("Time's up", "pt-PT"), "Tempo esgotado");
}

TEST_F(LocalizationTest, HasLanguageMatchesNamesAndCodesWithOrWithoutRegion) {
  const Localization localization = Make();
  struct Case {
    std::string_view asked;
    bool allowRegionless;
    bool skipDisabled;
    bool found;
  };
  // With allowRegionless the region may be missing or different on either side: "ru-RU" finds
  // "ru", and "pt" finds "pt-BR". Without it the codes must agree whole, apart from letter case
  // and '_' for '-'. A part of a name such as "Russ" never matches, nor does an empty string, even
  // with both options at their loosest.
  const Case cases[] = {
      {"Russian", true, true, true},  {"russian", false, true, true}, {"ru", false, true, true},
      {"RU", false, true, true},      {"ru-RU", true, true, true},    {"ru_RU", true, true, true},
      {"ru-RU", false, true, false},  {"en-GB", true, true, true},    {"en-GB", false, true, false},
      {"en", false, true, true},      {"pt_br", false, true, true},   {"pt", true, true, true},
      {"pt", false, true, false},     {"German", true, true, false},  {"de", true, true, false},
      {"German", true, false, true},  {"de-AT", true, false, true},   {"French", true, true, false},
      {"", true, false, false},       {"Russ", true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(localization.HasLanguage(c.asked, c.allowRegionless, c.skipDisabled), c.found)
        << c.asked << " regionless " << c.allowRegionless << " skipDisabled " << c.skipDisabled;
}

TEST_F(LocalizationTest, AnExactRegionWinsOverARegionlessMatch) {
  Localization localization = Make();
  ASSERT_TRUE(localization.SetCurrentLanguage("pt_PT"));
  EXPECT_EQ(localization.currentLanguage().name(), "Portuguese");
  // No column has pt-AO, so the match drops the region and takes the first pt column, which is
  // pt-BR in kTerms.
  ASSERT_TRUE(localization.SetCurrentLanguage("pt-AO"));
  EXPECT_EQ(localization.currentLanguage().name(), "Brazilian Portuguese") << "the first pt column";
}

TEST_F(LocalizationTest, TheChosenLanguageIsSavedAndComesBackAfterARestart) {
  {
    Localization localization = Make();
    EXPECT_EQ(localization.currentLanguage().name(), "English");
    ASSERT_TRUE(localization.SetCurrentLanguage("ru-RU"));
    // The column's name is stored, not the code that was asked for.
    EXPECT_EQ(store_.GetString("Language"), "Russian");
    ASSERT_TRUE(store_.Save());
  }
  // A second store over the same directory sees only what Save() wrote to disk, so it stands for a
  // new run of the app.
  PreferenceStore restarted(dir_.path());
  restarted.Load();
  // Installed over the fixture's own store, so the Parse below reads the reloaded preferences.
  Service<PreferenceStore>::Scope afterRestart(restarted);
  const Localization localization = Make("pt_BR.UTF-8");
  EXPECT_EQ(localization.currentLanguage().name(), "Russian") << "the saved choice beats the system locale";
  EXPECT_EQ(localization.Translate("Time's up"), "Время вышло");
}

TEST_F(LocalizationTest, WithoutAUsableSavedLanguageTheSystemLocaleDecidesElseEnglish) {
  struct Case {
    std::string_view saved;
    std::string_view systemLocale;
    std::string start;
  };
  // An unknown or disabled saved language counts as none: "Klingon" gives way to the ru_RU locale,
  // and "German" with no locale ends at English. The encoding and the "@euro" modifier are cut off
  // before matching, so "pt_PT.UTF-8@euro" finds pt-PT.
  const Case cases[] = {
      {"", "ru_RU.UTF-8", "Russian"},
      {"", "pt_PT.UTF-8@euro", "Portuguese"},
      {"", "de_DE.UTF-8", "English"},  // German is disabled
      {"", "", "English"},
      {"Klingon", "ru_RU", "Russian"},
      {"German", "", "English"},
      {"pt-BR", "ru_RU", "Brazilian Portuguese"},
  };
  for (const Case& c : cases) {
    // The cases share one store, so a language left by the case before would decide this one.
    store_.DeleteAll();
    if (!c.saved.empty()) store_.SetString("Language", c.saved);
    EXPECT_EQ(Make(c.systemLocale).currentLanguage().name(), c.start) << "saved '" << c.saved << "', system '"
                                                                     << c.systemLocale << "'";
  }
}

TEST_F(LocalizationTest, TheFirstStartTakesRussianForARussianLocaleElseEnglishAndKeepsIt) {
  constexpr std::string_view kGameTerms = "Key,English [en],Russian [ru]\nTime's up,Time's up,Время вышло\n";
  struct Case {
    std::string_view saved;
    std::string_view systemLocale;
    std::string start;
  };
  // "ru_UA" takes Russian through the language part alone, as the table has no region for it. The
  // last two rows have a saved language that disagrees with the locale, and the saved one wins.
  const Case cases[] = {
      {"", "ru_RU.UTF-8", "Russian"}, {"", "ru", "Russian"},      {"", "ru_UA", "Russian"},
      {"", "en_US", "English"},       {"", "en_US.UTF-8", "English"}, {"", "de_DE.UTF-8", "English"},
      {"", "", "English"},            {"English", "ru_RU.UTF-8", "English"}, {"Russian", "en_US", "Russian"},
  };
  for (const Case& c : cases) {
    store_.DeleteAll();
    if (!c.saved.empty()) store_.SetString("Language", c.saved);
    // Parsing alone writes the starting language to the store, with no call to SetCurrentLanguage.
    // The second Parse gets the opposite locale, so it can only agree with the first by reading
    // that saved value.
    const Localization first = *Localization::Parse(kGameTerms, "t.csv", c.systemLocale);
    EXPECT_EQ(first.currentLanguage().name(), c.start) << "saved '" << c.saved << "', system '" << c.systemLocale << "'";
    EXPECT_EQ(store_.GetString("Language"), c.start) << "the choice is kept: " << c.systemLocale;
    // The next start, on a system switched to the other language, stays with the first choice.
    const Localization next = *Localization::Parse(kGameTerms, "t.csv", c.start == "Russian" ? "en_US" : "ru_RU.UTF-8");
    EXPECT_EQ(next.currentLanguage().name(), c.start) << c.systemLocale;
  }
}

TEST_F(LocalizationTest, TheSystemLocaleIsReadAsTheCLibraryReadsItForMessages) {
  struct Case {
    std::string_view language, lcAll, lcMessages, lang;
    std::string locale;
  };
  // The first non-empty value of LC_ALL, LC_MESSAGES and LANG is the locale, and C or POSIX gives
  // an empty result. LC_ALL=C therefore hides a Russian LC_MESSAGES. LANGUAGE is looked at only
  // when that locale is a real one; its first non-empty entry wins, so ":en" gives "en", while ":"
  // has no entry and leaves LANG's ru_RU.
  const Case cases[] = {
      {"", "", "", "ru_RU.UTF-8", "ru_RU.UTF-8"},
      {"", "", "", "ru", "ru"},
      {"", "", "", "en_US", "en_US"},
      {"", "", "", "C", ""},
      {"", "", "", "POSIX", ""},
      {"", "", "", "C.UTF-8", ""},
      {"", "", "", "", ""},
      {"", "en_US.UTF-8", "", "ru_RU.UTF-8", "en_US.UTF-8"},  // LC_ALL over everything
      {"", "", "ru_RU.UTF-8", "en_US.UTF-8", "ru_RU.UTF-8"},  // LC_MESSAGES over LANG
      {"", "C", "ru_RU.UTF-8", "", ""},
      {"ru:en", "", "", "en_US.UTF-8", "ru"},  // LANGUAGE lists the player's languages in order
      {"ru", "", "", "C", ""},                 // but a C locale ignores it
      {"ru", "", "", "", ""},
      {":en", "", "", "ru_RU", "en"},
      {":", "", "", "ru_RU", "ru_RU"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Localization::SystemLocaleOf(c.language, c.lcAll, c.lcMessages, c.lang), c.locale)
        << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang;
}

TEST_F(LocalizationTest, UnknownOrDisabledLanguagesAreRefusedAndNothingChanges) {
  Localization localization = Make();
  ASSERT_TRUE(localization.SetCurrentLanguage("ru"));
  // Saving clears the dirty flag that the switch to Russian set, so dirty() staying false below
  // shows that the refused calls wrote nothing.
  ASSERT_TRUE(store_.Save());
  LogCapture log;
  EXPECT_FALSE(localization.SetCurrentLanguage("German"));
  EXPECT_FALSE(localization.SetCurrentLanguage("French"));
  EXPECT_EQ(localization.currentLanguage().name(), "Russian");
  EXPECT_FALSE(store_.dirty());
  EXPECT_TRUE(log.Contains("there is no language 'French'"));
}

TEST_F(LocalizationTest, ToUpperFollowsUnicode) {
  // Cyrillic letters take two bytes each in UTF-8, so a byte-wise toupper would leave them as they
  // are.
  EXPECT_EQ(Localization::ToUpper("Время вышло"), "ВРЕМЯ ВЫШЛО");
  // One letter may become two: "ß" turns into "SS", so the result can have more characters than
  // the input.
  EXPECT_EQ(Localization::ToUpper("Air time: ёж, straße"), "AIR TIME: ЁЖ, STRASSE");
  EXPECT_EQ(Localization::ToUpper(""), "");
}

TEST_F(LocalizationTest, TheInstalledInstanceIsWhatGameCodeReaches) {
  Localization localization = Make();
  {
    // The scope does not own the instance; it publishes it until the block ends, and Get() is null
    // from then on.
    Service<Localization>::Scope installed(localization);
    EXPECT_EQ(Localization::Get(), &localization);
  }
  EXPECT_EQ(Localization::Get(), nullptr);
}

TEST_F(LocalizationTest, BrokenTermFilesNameTheFileAndLine) {
  struct Case {
    const char* what;
    std::string_view csv;
    std::string place;
    std::string message;
  };
  const Case cases[] = {
      {"empty file", "", "line 1", "no header row"},
      {"no language column", "Key\nPlay\n", "line 1", "at least one language"},
      {"no English column", "Key,Russian\nPlay,Играть\n", "line 1", "no English column"},
      {"English disabled", "Key,English (disabled),Russian\n", "line 1", "cannot be disabled"},
      {"language twice", "Key,English,Russian,Russian [ru-RU]\n", "line 1", "'Russian' has two columns"},
      {"duplicate term", "Key,English\nPlay,Play\n\nPlay,Go\n", "line 4", "'Play' is already in the file"},
      {"empty term", "Key,English\nPlay,Play\n,Orphan\n", "line 3", "no term"},
      {"blank term", "Key,English\n\"Tilt\nto steer\",x\n  ,Orphan\n", "line 4", "no term"},
      {"unterminated quote", "Key,English\nPlay,\"Play\n", "line 2", "never closed"},
      {"row of the wrong width", "Key,English,Russian\nPlay,Play\n", "line 2", "2 fields, the header has 3"},
  };
  for (const Case& c : cases) {
    if (const auto loaded = Localization::Parse(c.csv, "locale/terms.csv", ""); loaded.ok()) {
      ADD_FAILURE() << c.what << ": loaded";
    } else {
      const engine::LoadError& e = loaded.error();
      EXPECT_EQ(e.file(), "locale/terms.csv") << c.what;
      EXPECT_EQ(e.objectPath(), c.place) << c.what;
      EXPECT_THAT(e.message(), HasSubstr(c.message)) << c.what;
      EXPECT_THAT(std::string(e.what()), HasSubstr("locale/terms.csv: " + c.place + ": ")) << c.what;
    }
  }
}

TEST_F(LocalizationTest, AMissingFileIsALoadError) {
  // The fresh directory holds no term file. The error names the path relative to the content
  // directory, not the temporary one.
  if (const auto loaded = Localization::Load(ContentDirectory(dir_.path()), ""); loaded.ok()) {
    ADD_FAILURE() << "loaded";
  } else {
    const engine::LoadError& e = loaded.error();
    EXPECT_EQ(e.file(), "locale/terms.csv");
  }
}

TEST_F(LocalizationTest, TheGamesTermsLoadAndEveryTermHasEnglishAndRussian) {
  // Reads the game's real term file, so editing that file can fail this test with no change in
  // code.
  Localization localization = *Localization::Load(ContentDirectory(Content::DefaultRoot()), "");
  ASSERT_TRUE(localization.HasLanguage("English", false));
  ASSERT_TRUE(localization.HasLanguage("ru", false));
  const std::vector<std::string> terms = localization.Terms();
  EXPECT_GE(terms.size(), 24u);
  for (const std::string& term : terms) {
    // Text is used here because Translate would fall back to English or the term and hide an empty
    // cell.
    EXPECT_FALSE(localization.Text(term, "en").empty()) << term;
    EXPECT_FALSE(localization.Text(term, "ru").empty()) << term;
  }
  // The loop above covers just the terms the file has, so a term removed from it would go
  // unnoticed there. This list names the ones that must exist.
  for (std::string_view term : {"Time's up", "Finish", "Garage", "Out of fuel", "Car destroyed", "Drowned", "Settings",
                                "Music", "Sounds", "Language", "Quality", "Low", "Medium", "High", "Ultra", "Play",
                                "Buy", "Not enough money", "Kills", "Distance", "Time", "Air time", "Total"})
    EXPECT_FALSE(localization.Text(term, "ru").empty()) << "the game looks up '" << term << "'";
  ASSERT_TRUE(localization.SetCurrentLanguage("Russian"));
  EXPECT_EQ(Localization::ToUpper(localization.Translate("Time's up")), "ВРЕМЯ ВЫШЛО");
}

}  // namespace
}  // namespace engine
