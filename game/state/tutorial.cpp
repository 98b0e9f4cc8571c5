#include "game/state/tutorial.h"

#include "engine/core/game_object.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"

namespace game {

VORNHAUL_COMPONENT(Tutorial, engine::Behaviour) {
  VORNHAUL_FIELD(tutorialPanel);
  VORNHAUL_FIELD(tutorialText);
  VORNHAUL_FIELD(tutorials);
  VORNHAUL_FIELD(curStage);
  VORNHAUL_METHOD(SelectTutorial);
  VORNHAUL_METHOD(Next);
}

void Tutorial::Awake() { StaticScript::tutorial = this; }

void Tutorial::SelectTutorial(std::string name) {
  // The list is replaced even for a hint shown before: a page of another hint still on screen
  // then steps through this list, as the player's Next would.
  tutorials.clear();
  std::string_view rest = name;
  while (true) {
    const std::size_t comma = rest.find(',');
    tutorials.emplace_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  const std::string_view key = SaveKeys::TutorialKey(name);
  if (key.empty() || engine::PlayerPrefs::HasKey(key)) return;
  engine::PlayerPrefs::SetInt(key, 1);
  if (engine::GameObject* panel = tutorialPanel.get()) panel->SetActive(true);
  curStage = 0;
  ShowPage();
}

void Tutorial::Next() {
  if (curStage + 1 >= static_cast<int>(tutorials.size())) {
    if (engine::GameObject* panel = tutorialPanel.get()) panel->SetActive(false);
    return;
  }
  ++curStage;
  ShowPage();
}

bool Tutorial::showing() const {
  const engine::GameObject* panel = tutorialPanel.get();
  return panel != nullptr && panel->activeInHierarchy();
}

void Tutorial::ShowPage() {
  engine::Text* text = tutorialText.get();
  if (text == nullptr || curStage < 0 || curStage >= static_cast<int>(tutorials.size())) return;
  const std::string& term = tutorials[static_cast<std::size_t>(curStage)];
  const engine::Localization* texts = engine::Localization::Get();
  // A page with no translation shows whatever the translation gives for it (its own name).
  text->text = texts != nullptr ? texts->Translate(term) : term;
}

}  // namespace game
