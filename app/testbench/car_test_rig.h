// CarTestRig: readies a car placed straight into a test track, as a level's car spawner would:
// applies upgrade levels, switches driving and the engine sound on, and (with `refuel`) tops the
// tank up when it runs low, so the track can be driven for as long as one likes. The levels are
// the rig's own, set in the scene (a fitted turbo, armour, guns), applied through a store of the
// rig's that is never saved: trying a car out never touches the player's progress.
// It also refits the car's weapon mounts with any of the weapon attachments it is given, at any
// weapon level, with Q (the next weapon) and Z (the next level) or their on-screen buttons, and
// starts them as a level does, so each weapon can be tried on the zombies it stands on the track
// (X brings them all back). H strikes the car a blow, so its armour breaks off as in a level.
// The car it readies is its own unless another was chosen to try (the program's --car): that one
// takes the placed car's place, gauges and cameras, with its own weapon kind fitted.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace app {

class CarTestRig : public engine::Behaviour {
 public:
  /// The keys that switch the weapon; the on-screen buttons press the same.
  static constexpr const char* kNextWeaponKey = "<Keyboard>/q";
  static constexpr const char* kNextLevelKey = "<Keyboard>/z";
  static constexpr const char* kFireKey = "<Keyboard>/e";
  static constexpr const char* kZombiesBackKey = "<Keyboard>/x";
  static constexpr const char* kBlowKey = "<Keyboard>/h";
  /// Weapon levels run from 0 (no weapon fitted) to this.
  static constexpr int kTopWeaponLevel = 3;

  engine::Ref<engine::GameObject> car;
  /// Off, the car stands on its brakes: cars parked side by side to be looked at.
  bool drive = true;
  bool refuel = true;
  int engineLevel = 0;
  int wheelsLevel = 0;
  int weaponsLevel = 0;
  int armorLevel = 0;
  int fuelLevel = 0;
  int transmissionLevel = 0;
  int brakeLevel = 0;
  int turboLevel = 0;

  /// The weapon attachments (templates) the mounts can be refitted with; none keeps the car's own.
  std::vector<engine::Ref<engine::GameObject>> weaponKinds;
  /// The term naming each kind, shown in `weaponName`.
  std::vector<std::string> weaponTerms;
  /// Which of weaponKinds is fitted.
  int weaponKind = 0;
  /// The ammunition number the weapons share, the fitted weapon's name and its level.
  engine::Ref<engine::Text> ammoCount;
  engine::Ref<engine::Text> weaponName;
  engine::Ref<engine::Text> weaponLevelText;
  /// Holds fire down by itself, to watch a weapon work without a hand on the key.
  bool autoFire = false;
  /// The zombie template stood at each of zombieSpots (world positions, facing the start).
  engine::Ref<engine::GameObject> zombie;
  std::vector<glm::vec3> zombieSpots;
  /// A blow takes this share of the car's full health.
  float blowShare = 0.2f;
  /// Seconds between blows struck by themselves, to watch the armour break off; 0 strikes none.
  float blowEvery = 0.0f;

  /// Fits the next kind of weapon, or the next weapon level (after the top one, none).
  void NextWeapon();
  void NextWeaponLevel();
  /// Removes the zombies it stood, dead or alive, and stands fresh ones at every spot.
  void ZombiesBack();
  /// Strikes the car blowShare of its full health, as a zombie's blow would.
  void Blow();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  struct Mount {
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  /// Replaces every weapon mount with the chosen kind, shows as many as the level fits and starts
  /// them with the level in the rig's own store.
  void Refit();
  void FollowKeys();
  /// The placed car, or the chosen one put in its place.
  engine::GameObject* TakeChosenCar();
  /// Which of weaponKinds the car's first weapon mount carries; -1 for none of them.
  int OwnKind() const;

  float fullTank_ = 0.0f;
  // Where the car's own weapon mounts were, so each refit puts the new ones in their places.
  std::vector<Mount> mounts_;
  bool nextWeaponHeld_ = false;
  bool nextLevelHeld_ = false;
  bool zombiesBackHeld_ = false;
  bool blowHeld_ = false;
  float sinceBlow_ = 0.0f;
  std::vector<engine::Ref<engine::GameObject>> zombies_;
  // The track's own car, switched off while a chosen one stands in its place, until Start.
  engine::Ref<engine::GameObject> replaced_;
};

}  // namespace app
