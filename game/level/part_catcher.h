// PartCatcher: a part pickup of an extra level. It shows the piece of the car whose parts the run
// collects, turning slowly where it floats; the player's car (layer 9) driving into its trigger
// collects it once: its sound, one part counted by the run controller, its sparkle left behind
// where it was, and the pickup gone 0.8 s later.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class GameManager;

class PartCatcher : public engine::Behaviour {
 public:
  engine::Ref<GameManager> gameManager;
  /// Its direct children are the part models, one per car, named like the car's object.
  engine::Ref<engine::GameObject> cars;
  engine::Ref<engine::GameObject> particleExp;
  engine::Ref<engine::AudioSource> audio;

  /// Shows the part model of the car named `name` and reports to `manager` when collected.
  void SetCarForCatch(const std::string& name, GameManager* manager);
  /// Picked up and on its way out.
  bool collected() const { return collected_; }

  static constexpr float kVanishDelay = 0.8f;

 protected:
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool collected_ = false;
};

}  // namespace game
