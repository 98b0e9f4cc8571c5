#include "game/state/car_atachement_anim.h"

#include <glm/geometric.hpp>

#include <string>
#include <string_view>

#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "game/state/save_keys.h"

namespace game {

VORNHAUL_COMPONENT(CarAtachementAnim, engine::Behaviour) { VORNHAUL_METHOD(Acticvate); }

namespace {

constexpr float kBurstPause = 0.3f;  // seconds the parts hang outside before they come back
constexpr int kReturnSteps = 10;     // physics steps each part takes to slide home
constexpr float kReturnStride = 0.1f;  // of the way out per step: home after the ten steps

// The way out from the attachment's origin. A part sitting at the origin has none and stays put
// (normalising its zero offset would send it to NaN).
glm::vec3 Outward(const glm::vec3& localPosition) {
  const float length = glm::length(localPosition);
  return length > 1e-5f ? localPosition / length : glm::vec3(0.0f);
}

}  // namespace

void CarAtachementAnim::Acticvate() {
  const engine::Transform* parent = transform().parent();
  const std::string key = SaveKeys::AttachmentKey(
      parent != nullptr ? std::string_view(parent->gameObject().name()) : std::string_view(), gameObject().name());
  if (engine::PlayerPrefs::HasKey(key)) return;
  StartRoutine(TransformPos());
  engine::PlayerPrefs::SetInt(key, 1);
}

// The offsets are the attachment's local directions applied as world offsets of length 1: on the
// garage's display car, which stands unturned, that is straight out from the attachment.
engine::Routine CarAtachementAnim::TransformPos() {
  for (engine::Transform* part : transform().children()) part->Translate(Outward(part->localPosition()));
  co_await engine::WaitSeconds{kBurstPause};
  for (std::size_t child = 0; child < transform().childCount(); ++child) {
    for (int step = 0; step < kReturnSteps; ++step) {
      co_await engine::WaitFixedStep{};
      // Looked up again after the wait: a part may have gone meanwhile.
      engine::Transform* part = transform().GetChild(child);
      if (part == nullptr) break;
      part->Translate(-kReturnStride * Outward(part->localPosition()));
    }
  }
}

}  // namespace game
