// Weapon: what the car's five weapons share. Each keeps its own copy of the control actions and
// follows "Fire" (1 while held, 0 once let go); StartGame reads the car's weapon level and adds
// that level's ammunition to the one number the heads-up display shows; each physics step the
// fire-rate countdown decides when a shot is due, and a shot spends one round of this weapon's own
// counter and one from the number shown. The car spawner starts each weapon once.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class BoxCollider;
class Collider;
class Text;
}  // namespace engine

namespace game {

class CarController;
class Zombie;

class Weapon : public engine::Behaviour {
 public:
  /// The countdown restored after each shot; it loses 0.01 per physics step.
  float fireRate = 0.0f;
  /// Rounds by weapon level (entry L - 1 for level L); the entry of the car's level is also the
  /// live counter each shot lowers.
  std::vector<int> ammoCounts;
  /// The last value of "Fire": 1 while held, 0 after release.
  float fire = 0.0f;
  /// The level's ammunition number, shared by every weapon of the car; the spawner sets it.
  engine::Ref<engine::Text> ammoCountText;
  /// This weapon's own control actions, made when it is created.
  std::unique_ptr<CarController> inputs;
  /// The car's weapon level, read by StartGame; 0 until then.
  int curLevel = 0;
  /// The fire-rate countdown.
  float tempDelayForFire = 0.0f;

  ~Weapon() override;

  /// Reads the car's weapon level (the car is the weapon's grandparent, under its attachment) and
  /// adds this level's ammunition to the number shown. Without the car's key nothing changes.
  void StartGame();
  /// Rounds left at the car's level; 0 before StartGame, at level 0, or without a table.
  int ammo() const;
  /// Fire held, a weapon level, and rounds left.
  bool firing() const;

 protected:
  Weapon();
  // A copy starts afresh: its own controls are made when it is created.
  Weapon(const Weapon& other);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// One physics step of the countdown while firing: true when a shot is due now.
  bool CountDown();
  /// A shot: one round from this weapon's counter and one from the number shown.
  void SpendShot();
  /// The two halves of SpendShot, for the launcher, which places its projectile in between.
  void TakeRound();
  void ShowRoundSpent();
  /// Whether a press or release restarts the countdown, so that a press shoots at the next step.
  virtual bool PressRestartsCountdown() const { return true; }
  /// After a notification of "Fire" has been stored.
  virtual void OnFirePressed(float /*value*/) {}
  /// Zombies in the world-aligned box at `centre` whose half-extents are the whole of the
  /// collider's size: the flame's and the freezing spray's reach. Valid until the next search.
  const std::vector<Zombie*>& ZombiesInSpray(const engine::GameObject* centre, const engine::BoxCollider* box);
  /// Logs `what` once for this weapon: a fault of the car's template, reported without flooding.
  void WarnOnce(bool& said, const char* what);

  /// Reused by every search, so a weapon that searches each step allocates nothing.
  std::vector<engine::Collider*> found_;
  std::vector<Zombie*> zombies_;

 private:
  void OnFireAction(float value);
  /// The number shown, or 0 when it is not a number (with one line in the log).
  long long ShownNumber();
  void Show(long long number);

  // The entry of ammoCounts the car's level uses; -1 for none.
  int ammoIndex_ = -1;
  bool saidNotANumber_ = false;
  bool saidNoSpray_ = false;
};

}  // namespace game
