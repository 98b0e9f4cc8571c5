/*
 * Keeps one shared list of the enabled lights, which each light joins and leaves through its
 * enable hooks, and picks the brightest from it.
 */
#include "engine/render/light.h"

#include <vector>

#include "engine/reflect/type_registry.h"

namespace engine {
namespace {
std::vector<Light*>& Lights() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

VORNHAUL_COMPONENT(Light, Behaviour) {
  VORNHAUL_FIELD(color);
  VORNHAUL_FIELD(intensity);
  VORNHAUL_FIELD(shadows);
  VORNHAUL_FIELD(shadowStrength);
}

void Light::OnEnable() { Lights().push_back(this); }

void Light::OnDisable() { std::erase(Lights(), this); }

Light* Light::sun() {
  Light* best = nullptr;
  // On equal intensity the light enabled first wins; with none enabled the result is null.
  for (Light* l : Lights())
    if (best == nullptr || l->intensity > best->intensity) best = l;
  return best;
}

}  // namespace engine
