// Garage: the game's menu screen. It sets up the saved game on the very first start, shows the
// player's last open car on the turntable with its upgrades and the balance, steps through the
// cars, opens a locked car once enough parts are collected, lists the levels the player has
// reached and launches one with the car on show. It also runs the upgrade row and the upgrade
// panel. Most operations are the screen's buttons, wired in the scene data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "game/state/balance_display.h"

namespace engine {
class Text;
}

namespace game {

class AnimatorControllerForUi;
class CarsStats;

class Garage : public BalanceDisplay {
 public:
  /// Parts a locked car needs before it can be opened.
  static constexpr int kPartsToOpen = 30;

  /// The display cars in browsing order; the first is always open.
  std::vector<engine::Ref<engine::GameObject>> cars;
  /// The car templates levels are played with, named like their display cars.
  std::vector<engine::Ref<engine::GameObject>> allCarsPrefabs;
  /// The extra-level buttons ("Level-3E"), each with a child "Text" naming the car it gives parts of.
  std::vector<engine::Ref<engine::GameObject>> extraLevels;
  /// The level buttons in level order, named like their scenes.
  std::vector<engine::Ref<engine::GameObject>> levels;
  /// The display car on show.
  engine::Ref<engine::GameObject> curCar;
  engine::Ref<engine::Text> money;
  engine::Ref<engine::Text> fuelCount;
  engine::Ref<engine::Text> InfiniteFuel;
  /// Parent of the upgrade buttons (and one decoration named "Image").
  engine::Ref<engine::GameObject> upgradeButtons;
  engine::Ref<engine::GameObject> upgradePanel;
  /// The locked-car panel, with its text child "PartsCount".
  engine::Ref<engine::GameObject> openCar;
  /// Shown while a level loads.
  engine::Ref<engine::GameObject> loadingPanel;
  /// Carries the screen's panel groups ("carOpen", "carNotOpen").
  engine::Ref<engine::GameObject> animationUiGroup;
  /// The rating panel's sliding panel; may be absent.
  engine::Ref<AnimatorControllerForUi> ratingPanel;

  /// The price of the step after `level` of an upgrade of `steps` steps on a car of `carPrice`:
  /// a fifth of the car's price spread over the steps, computed in 32-bit floats as the shop
  /// always has (so a price can come out one below the exact one) and cut to a whole number.
  /// The level is held within 0 … steps; a price past the integers' range saturates.
  static int UpgradePrice(int carPrice, int steps, int level);

  void SwitchCar(bool dir);
  void OpenCar();
  void OpenLevelPanel();
  void StartLevel(engine::GameObject* level);
  /// The car whose parts an extra-level button gives: its child "Text"'s text.
  static std::string ExtraLevelCar(engine::GameObject& button);
  void ActivateLastCar();
  void RefreshMoney() override;
  void AddMoney(int amount);
  void CloseUpgradePanel();
  void CloseADSPanel();
  void DeleteAllSave();
  void SetFPS(float fps);

  void RefreshUpgradeButtons();
  void OpenUpgradePanel(engine::GameObject* button);
  void Upgrade();
  void NotMoney();

  /// The upgrade button whose panel is open.
  engine::GameObject* openUpgrade() const { return tempButton_.get(); }
  /// Which layout the screen shows: the open car's controls or the locked-car panel.
  bool showingOpenCar() const { return carOpen_; }
  /// The saved level of one of the current car's upgrades, held within 0 … its steps.
  int UpgradeLevel(std::string_view upgrade, int steps) const;
  /// The current car's price (its CarsStats), 0 without one.
  int CarPrice() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  CarsStats* CurrentStats() const;
  void ShowOpenLayout();
  void ShowLockedLayout();

  engine::Ref<engine::GameObject> tempButton_;
  bool carNotOpen_ = false;
  bool carOpen_ = true;
  bool warnedLastCar_ = false;
};

}  // namespace game
