// CarsStats: one car's parameters. The base values and the per-level tables come from the car's
// scene data; the applied values (health, fuel, turbo time, wheel speed and torques) are taken from
// the tables at the car's saved upgrade levels, and the levels decide which attachments (armour
// plates, wheel set, weapons, turbo) are shown. The garage applies the levels to its display car,
// the car spawner to a level's car before its first physics step; the driving model, the car's
// health and the weapons then read the fields.
#pragma once

#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class CarsStats : public engine::Behaviour {
 public:
  /// The highest armour level; armorStrenght is read at 3 - level.
  static constexpr int kMaxArmorLevel = 3;

  int price = 0;
  /// Degrees.
  int wheelSteringAngle = 0;
  float steringSpeed = 0.0f;
  int turboSpeed = 0;
  /// Applied from hPLevels, less on levels above the car's class; lowered by damage in a run.
  int hP = 0;
  /// Applied from fuelLevels; spent while driving.
  float fuel = 0.0f;
  /// Applied from turboTimeLevels; spent by the turbo.
  float turboTime = 0.0f;
  /// Applied: wheel rpm up to which the motor drives.
  int wheelSpeed = 0;
  /// Applied: motor torque.
  int wheelTorque = 0;
  /// Applied: brake torque.
  float wheelBreakTorque = 0.0f;
  /// Shares of the motor torque for the front and the rear wheels.
  float wheelDriveF = 0.0f;
  float wheelDriveR = 0.0f;
  glm::vec3 centerOfMass{0.0f};
  /// Tables by upgrade level, entry 0 for the unupgraded car.
  std::vector<int> hPLevels;
  std::vector<float> armorStrenght;
  std::vector<float> fuelLevels;
  std::vector<float> turboTimeLevels;
  std::vector<int> wheelSpeedLevels;
  std::vector<int> wheelTorqueLevels;
  std::vector<float> wheelBreakTorqueLevels;
  /// Armour plates and weapons in fitting order; wheel sets with the base set first.
  std::vector<engine::Ref<engine::GameObject>> armorObj;
  std::vector<engine::Ref<engine::GameObject>> wheelsObj;
  std::vector<engine::Ref<engine::GameObject>> weaponObj;
  engine::Ref<engine::GameObject> turboObj;
  /// Applied: the turbo's flames, gathered from turboObj.
  std::vector<engine::Ref<engine::ParticleSystem>> turboParticle;
  /// The highest level number on which the car keeps its full health.
  int carForLevel = 0;

  /// Creates the car's eight upgrade keys at 0 unless its "Engine" key exists; never overwrites.
  void SetSaveParametrs();
  /// Applies the saved levels: the applied fields and the visible attachments. Levels outside a
  /// table's range use its nearest entry (logged once per car and key); an empty table leaves its
  /// field as it is.
  void GetSaveParametrs();
  /// Plays the fly-in of each shown armour plate, weapon and turbo (each once per saved game).
  void ActivateAtachmentsAnim();

 private:
  int ReadLevel(std::string_view car, std::string_view suffix, int lowest, int highest, const char* why) const;
  template <class T>
  void Take(const std::vector<T>& table, const char* tableName, std::string_view car, std::string_view suffix,
            int level, T& field) const;
  void ScaleHealthByLevelClass();
  /// The car's health component (CarHealthStart), when it has one, starts from the applied values.
  void StartHealth();
};

}  // namespace game
