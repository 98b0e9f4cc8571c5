// The hints a run asks for as it starts: the controls on the first run, the weapons on later
// ones, and on an extra level the parts' hint first, which the level's own request then replaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/locale/localization.h"
#include "engine/ui/text.h"
#include "game/state/static_script.h"
#include "game/state/tutorial.h"
#include "run_fixture.h"

namespace {

using level_test::RunBench;

struct HintCase {
  const char* what;
  bool extra;
  std::vector<const char*> shownBefore;
  std::vector<const char*> saved;  // the hint keys after the start
  const char* onScreen;            // the page on screen, or null for none
};

TEST(GameManager, TheRunStartAsksForItsHint) {
  const HintCase cases[] = {
      {"the first run", false, {}, {"Tutorial-4"}, "Tutorial-4"},
      {"a later run", false, {"Tutorial-4"}, {"Tutorial-4", "Tutorial-7"}, "Tutorial-7"},
      {"every hint seen", false, {"Tutorial-4", "Tutorial-7"}, {"Tutorial-4", "Tutorial-7"}, nullptr},
      {"the first extra level", true, {"Tutorial-4"}, {"Tutorial-10", "Tutorial-4", "Tutorial-7"}, "Tutorial-7"},
      {"an extra level on the first run", true, {}, {"Tutorial-10", "Tutorial-4"}, "Tutorial-4"},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunBench bench;
    for (const char* key : c.shownBefore) bench.store().SetInt(key, 1);
    game::StaticScript::extraLevel = c.extra;
    engine::GameObject* panel = nullptr;
    engine::Text* text = nullptr;
    bench.addFirst = [&panel, &text] {
      engine::GameObject* holder = engine::GameObject::Create("Tutorial");
      holder->SetActive(false);
      auto* tutorial = holder->AddComponent<game::Tutorial>();
      panel = engine::GameObject::Create("TutorialPanel");
      panel->SetActive(false);
      text = engine::GameObject::Create("Text", &panel->transform())->AddComponent<engine::Text>();
      tutorial->tutorialPanel = panel;
      tutorial->tutorialText = text;
      holder->SetActive(true);
    };
    bench.Start();
    std::vector<std::string> saved;
    for (const auto& [key, value] : bench.store().entries())
      if (key.starts_with("Tutorial")) saved.push_back(key);
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, std::vector<std::string>(c.saved.begin(), c.saved.end()));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->activeSelf(), c.onScreen != nullptr);
    const engine::Localization* texts = engine::Localization::Get();
    if (c.onScreen != nullptr) {
      EXPECT_EQ(text->text, texts != nullptr ? texts->Translate(c.onScreen) : std::string(c.onScreen));
    }
  }
}

}  // namespace
