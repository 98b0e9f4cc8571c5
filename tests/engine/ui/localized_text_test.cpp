// Texts that name a localisation term: one language at a time, and a change of language reaching
// every text on screen at once and every hidden one when it is shown.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/temp_data_dir.h"
#include "engine/ui/text.h"

using engine::GameObject;
using engine::Localization;
using engine::Text;

namespace {

// The header gives each language a name and a code, and the tests select by either. Finish has an
// empty Russian cell, which sets up the fallback to English.
constexpr std::string_view kTerms =
    "Key,English [en],Russian [ru]\n"
    "Garage,Garage,Гараж\n"
    "Best,Best,Рекорд\n"
    "Finish,Finish,\n";

// Puts a loaded preference store and a parsed term table in place as the current services for each
// test. Members are destroyed in reverse order, so the runtime goes first, while both services are
// still there, and the scopes end before the objects they point to.
class LocalizedTextTest : public testing::Test {
 protected:
  LocalizedTextTest() : localization_(*Localization::Parse(kTerms, "terms.csv", "")) {
    store_.Load();
    prefsScope_.emplace(store_);
    localizationScope_.emplace(localization_);
  }

  // Sets the term after the component exists, so an active label has its text by the time it is
  // returned. Without a parent it is created on its own.
  static Text* Label(const char* name, const char* term, engine::Transform* parent = nullptr) {
    auto* text = GameObject::Create(name, parent)->AddComponent<Text>();
    text->SetTerm(term);
    return text;
  }

  engine::TempDataDir dir_;
  engine::PreferenceStore store_{dir_.path()};
  Localization localization_;
  // Optional, so that the scope can start in the constructor's body, after the store has loaded.
  std::optional<engine::Service<engine::PreferenceStore>::Scope> prefsScope_;
  std::optional<engine::Service<Localization>::Scope> localizationScope_;
  engine::Runtime runtime_;
};

TEST_F(LocalizedTextTest, ATermShowsTheCurrentLanguageOnlyAndFollowsEveryChangeAtOnce) {
  Text* title = Label("Title", "Garage");
  Text* best = Label("Best", "Best");
  EXPECT_EQ(title->text, "Garage");
  EXPECT_EQ(best->text, "Best");

  ASSERT_TRUE(localization_.SetCurrentLanguage("Russian"));
  EXPECT_EQ(title->text, "Гараж") << "no frame has to pass";
  EXPECT_EQ(best->text, "Рекорд");

  ASSERT_TRUE(localization_.SetCurrentLanguage("en"));
  EXPECT_EQ(title->text, "Garage");
  EXPECT_EQ(best->text, "Best");

  // The table has no German column, so the call returns false and the earlier choice stays.
  EXPECT_FALSE(localization_.SetCurrentLanguage("German"));
  EXPECT_EQ(title->text, "Garage") << "a refused language changes nothing";
}

TEST_F(LocalizedTextTest, AMissingTranslationShowsEnglishAndAnUnknownTermItself) {
  ASSERT_TRUE(localization_.SetCurrentLanguage("ru"));
  EXPECT_EQ(Label("Finish", "Finish")->text, "Finish");
  EXPECT_EQ(Label("Typo", "Grage")->text, "Grage");
}

TEST_F(LocalizedTextTest, HiddenTextsTakeTheLanguageWhenTheyAreShown) {
  GameObject* panel = GameObject::Create("Panel");
  Text* best = Label("Best", "Best", &panel->transform());
  panel->SetActive(false);
  // Created under a panel that is already inactive, so its first showing comes after the language
  // change.
  Text* neverShown = Label("Later", "Garage", &panel->transform());

  ASSERT_TRUE(localization_.SetCurrentLanguage("Russian"));
  EXPECT_EQ(best->text, "Best") << "hidden: not translated yet";

  panel->SetActive(true);
  EXPECT_EQ(best->text, "Рекорд");
  EXPECT_EQ(neverShown->text, "Гараж");

  // Disabling the component alone has the same effect as hiding its object: the text misses the
  // change and catches up when enabled again.
  best->SetEnabled(false);
  ASSERT_TRUE(localization_.SetCurrentLanguage("English"));
  EXPECT_EQ(neverShown->text, "Garage");
  best->SetEnabled(true);
  EXPECT_EQ(best->text, "Best");
}

TEST_F(LocalizedTextTest, WordsWrittenByCodeStayWhenTheyNameNoTerm) {
  auto* readout = GameObject::Create("Timer")->AddComponent<Text>();
  readout->text = "12 Сек";
  Text* hint = Label("Hint", "Garage");
  // An empty term detaches the label, so the words written next belong to the code that wrote
  // them.
  hint->SetTerm({});
  hint->text = "reported";

  ASSERT_TRUE(localization_.SetCurrentLanguage("Russian"));
  EXPECT_EQ(readout->text, "12 Сек");
  EXPECT_EQ(hint->text, "reported") << "a cleared term stops following the language";

  hint->SetTerm("Best");
  EXPECT_EQ(hint->text, "Рекорд") << "a term set by code shows at once";
  ASSERT_TRUE(localization_.SetCurrentLanguage("English"));
  EXPECT_EQ(hint->text, "Best");
}

TEST_F(LocalizedTextTest, CopiesFollowTheLanguageOnTheirOwn) {
  Text* original = Label("Title", "Garage");
  // The copy takes over the term, but it also needs its own registration for language changes.
  GameObject* copyObject = engine::Object::Instantiate(original->gameObject());
  Text* copy = copyObject->GetComponent<Text>();
  EXPECT_EQ(copy->term, "Garage");

  ASSERT_TRUE(localization_.SetCurrentLanguage("Russian"));
  EXPECT_EQ(copy->text, "Гараж");

  // Freeing the copy must leave the original listening, and must not leave a listener behind.
  engine::Object::DestroyImmediate(copyObject);
  ASSERT_TRUE(localization_.SetCurrentLanguage("English"));
  EXPECT_EQ(original->text, "Garage");
  engine::Object::DestroyImmediate(&original->gameObject());
  // Both texts are gone by now; a listener left behind would be called on freed memory here.
  EXPECT_TRUE(localization_.SetCurrentLanguage("Russian"));
}

TEST_F(LocalizedTextTest, WithoutTheGamesTextsTheTermReadsAsItIs) {
  // Covers the fixture's table with a null service until the test ends, so the label has nothing
  // to look its term up in.
  engine::Service<Localization>::Scope none(nullptr);
  EXPECT_EQ(Label("Title", "Garage")->text, "Garage");
}

}  // namespace
