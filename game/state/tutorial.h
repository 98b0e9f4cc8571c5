// Tutorial: the hint panel. A hint is a comma-separated list of pages, each a localisation term;
// the first page's term is also the saved key that marks the hint as shown, so each hint appears
// at most once per saved game. The garage and the level ask for hints through the one registered
// in StaticScript::tutorial; the panel's button steps through the pages with Next.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game {

class Tutorial : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> tutorialPanel;
  engine::Ref<engine::Text> tutorialText;
  /// The pages of the hint asked for last, shown or not.
  std::vector<std::string> tutorials;
  /// The page on screen.
  int curStage = 0;

  /// Makes `name`'s pages the current list, and shows its first page unless the hint was shown
  /// before (its first page's key is saved).
  void SelectTutorial(std::string name);
  /// The panel's button: the next page, or the panel hidden after the last one.
  void Next();

  /// Whether the hint panel is on screen.
  bool showing() const;

 protected:
  void Awake() override;

 private:
  void ShowPage();
};

}  // namespace game
