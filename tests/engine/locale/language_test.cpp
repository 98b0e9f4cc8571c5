/*
 * Parses single header cells of the term table into a language's name, code and enabled flag, and
 * checks the errors for cells that cannot be read. The caller supplies the file and the place, and
 * both come back unchanged in the error.
 */
#include "engine/locale/language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reflect/load_error.h"

namespace engine {
namespace {

struct HeaderCase {
  std::string_view cell;
  std::string name;
  std::string code;
  bool enabled;
};

TEST(LanguageTest, ReadsNameCodeAndDisabledMarkFromTheHeader) {
  // A known name supplies its own code in any letter case, and other names need one in brackets.
  // Codes are normalised to lower case with a hyphen, so "pt_BR" becomes "pt-br", and spaces
  // around the cell are dropped.
  const HeaderCase cases[] = {
      {"English", "English", "en", true},
      {"russian", "russian", "ru", true},
      {"Russian [ru]", "Russian", "ru", true},
      {" Brazilian Portuguese [pt_BR] ", "Brazilian Portuguese", "pt-br", true},
      {"Klingon [tlh]", "Klingon", "tlh", true},
      {"German (disabled)", "German", "de", false},
      {"Esperanto [eo] (disabled)", "Esperanto", "eo", false},
  };
  for (const HeaderCase& c : cases) {
    const Language language = *Language::FromHeader(c.cell, "t.csv", "line 1");
    EXPECT_EQ(language.name(), c.name) << c.cell;
    EXPECT_EQ(language.code(), c.code) << c.cell;
    EXPECT_EQ(language.enabled(), c.enabled) << c.cell;
  }
}

TEST(LanguageTest, HeadersItCannotReadAreErrorsAtTheirLine) {
  // An empty name is refused even when a valid code follows.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Klingon", "needs its code"},
      {"", "no name"},
      {"[en]", "no name"},
      {"English [e n]", "no code"},
      {"English []", "no code"},
      {"English en]", "without '['"},
  };
  for (const auto& [cell, message] : cases) {
    if (const auto loaded = Language::FromHeader(cell, "locale/terms.csv", "line 1"); loaded.ok()) {
      ADD_FAILURE() << "'" << cell << "' was read";
    } else {
      const engine::LoadError& e = loaded.error();
      EXPECT_EQ(e.file(), "locale/terms.csv");
      EXPECT_EQ(e.objectPath(), "line 1");
      EXPECT_THAT(e.message(), ::testing::HasSubstr(message)) << cell;
    }
  }
}

}  // namespace
}  // namespace engine
