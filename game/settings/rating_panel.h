// RatingPanel: asks the player for a star rating once, pays a fixed reward for the answer, and
// sends a player who gives four or five stars to the game's store page. The garage opens it once,
// at the first garage start after the first level was finished. It is a sliding panel.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class Garage;

class RatingPanel : public engine::Behaviour {
 public:
  /// What the answer pays before the doubling every gain gets.
  static constexpr int kReward = 1000;
  /// From this many stars the store page opens.
  static constexpr int kStoreStars = 4;
  static constexpr const char* kAfterTutorial = "Tutorial-8,Tutorial-9";

  /// The lit star images, first to last.
  std::vector<engine::Ref<engine::Image>> stars;
  /// Takes the reward; pressable once a star count is chosen.
  engine::Ref<engine::Button> reward;
  engine::Ref<engine::Image> moneyImage;
  engine::Ref<engine::Text> moneyCount;
  /// Whose balance label shows the reward.
  engine::Ref<Garage> garage;
  /// The stars chosen; 0 until the player picks.
  int tempCount = 0;

  void SelectStars(int count);
  void EndRating();

 private:
  bool paid_ = false;
};

}  // namespace game
