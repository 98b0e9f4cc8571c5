// ElectroGun: launches one electro ball per press of fire, levelled to the gun's bearing, while it
// has a weapon level and ammunition. Holding the button spends a round each countdown without
// launching more balls.
#pragma once

#include "engine/core/ref.h"
#include "game/combat/weapon.h"

namespace game {

class ElectroGun : public Weapon {
 public:
  /// The ball's template (it carries an ElectroBall).
  engine::Ref<engine::GameObject> ElectroParticle;
  /// Where balls appear.
  engine::Ref<engine::GameObject> spawnPos;

 protected:
  void FixedUpdate() override;
  void OnFirePressed(float value) override;

 private:
  bool saidNoBall_ = false;
};

}  // namespace game
