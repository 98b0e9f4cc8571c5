/*
 * Runs a pickup from setup to removal: SetCarForCatch picks the visible model and the manager to
 * report to, Update turns the models, and the first touch by the player's car sets off the
 * collection and a delayed destruction.
 */
#include "game/level/part_catcher.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/reflect/type_registry.h"
#include "game/level/game_manager.h"

namespace game {

VORNHAUL_COMPONENT(PartCatcher, engine::Behaviour) {
  VORNHAUL_FIELD(gameManager);
  VORNHAUL_FIELD(cars);
  VORNHAUL_FIELD(particleExp);
  VORNHAUL_FIELD(audio);
}

namespace {
constexpr int kPlayerCarLayer = 9;
// A turn every four seconds: enough to catch the eye down the road, slow enough to read the part.
constexpr float kSpinDegreesPerSecond = 90.0f;
}  // namespace

// Switches the matching model on but switches no other off, so the models have to start inactive.
// A name without a match shows nothing new.
void PartCatcher::SetCarForCatch(const std::string& name, GameManager* manager) {
  gameManager = manager;
  engine::GameObject* models = cars.get();
  if (models == nullptr) return;
  for (engine::Transform* child : models->transform().children())
    if (child->gameObject().name() == name) child->gameObject().SetActive(true);
}

void PartCatcher::Update() {
  if (engine::GameObject* models = cars.get()) {
    engine::Transform& t = models->transform();
    // Scaled by frame time: at 60 frames per second a step is 90 / 60 = 1.5 degrees.
    const float turn = glm::radians(kSpinDegreesPerSecond * engine::Time::deltaTime());
    t.SetLocalRotation(glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)) * t.localRotation());
  }
}

void PartCatcher::OnTriggerEnter(engine::Collider& other) {
  if (collected_ || other.gameObject().layer() != kPlayerCarLayer) return;
  collected_ = true;
  if (engine::AudioSource* sound = audio.get()) sound->Play();
  // Several colliders of the car enter together; the first one collects the part.
  if (auto* volume = GetComponent<engine::BoxCollider>()) volume->SetEnabled(false);
  if (GameManager* manager = gameManager.get()) manager->AddParts();
  // Detached from the pickup, or the effect would be destroyed along with it.
  if (engine::GameObject* effect = particleExp.get()) {
    effect->SetActive(true);
    effect->transform().SetParent(nullptr, true);
  }
  Destroy(&gameObject(), kVanishDelay);
}

}  // namespace game
