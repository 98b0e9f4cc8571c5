// CarRighting: puts an overturned car back on its wheels. A car that lies on its roof or its side,
// all but still, for `overturnedSeconds` of the run is lifted by `lift` and set upright facing where
// it pointed, so a run never sticks on its back with nothing left but to burn the tank. A car
// tumbling through the air after a kicker, or still moving, is left alone; so is the garage's car,
// which never drives.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class CarControll;

class CarRighting : public engine::Behaviour {
 public:
  /// How long the car must lie overturned and still before it is set upright.
  float overturnedSeconds = 3.0f;
  /// Overturned: the car's up axis points less than this far up (1 upright, 0 on its side): tipped
  /// past 60 degrees, far steeper than any slope a car climbs.
  float upright = 0.5f;
  /// Still: slower than this, in metres a second.
  float stillSpeed = 2.0f;
  /// How far above where it lay the car is put down again.
  float lift = 1.2f;

  /// The time the car has lain overturned and still, 0 when it is not.
  float overturnedFor() const { return overturnedFor_; }
  /// How many times this run the car was set upright.
  int rightings() const { return rightings_; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void Right();

  CarControll* control_ = nullptr;
  engine::Rigidbody* body_ = nullptr;
  float overturnedFor_ = 0.0f;
  int rightings_ = 0;
};

}  // namespace game
