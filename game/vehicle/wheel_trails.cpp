/*
 * Sets the emitting flag of a wheel's two trails independently, so both can be on at once; a
 * reference that resolves to nothing is skipped.
 */
#include "game/vehicle/wheel_trails.h"

#include "engine/reflect/type_registry.h"
#include "engine/render/trail_renderer.h"

namespace game {

VORNHAUL_COMPONENT(WheelTrails, engine::Component) {
  VORNHAUL_FIELD(lineBlack);
  VORNHAUL_FIELD(lineToxic);
}

void WheelTrails::SetBlack(bool emitting) {
  if (engine::TrailRenderer* trail = lineBlack.get()) trail->emitting = emitting;
}

void WheelTrails::SetToxic(bool emitting) {
  if (engine::TrailRenderer* trail = lineToxic.get()) trail->emitting = emitting;
}

}  // namespace game
