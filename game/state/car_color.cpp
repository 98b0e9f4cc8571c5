/*
 * Ties a car's paint to the preference store and to its renderers. Start seeds a missing key from
 * entry 0 and applies the saved name; SetMaterial writes to the renderers, CurrentMaterial reads
 * back from them, and SwitchMaterial combines the two. Paints are matched by name, and stepping
 * through them saves nothing.
 */
#include "game/state/car_color.h"

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/state/save_keys.h"

namespace game {

VORNHAUL_COMPONENT(CarColor, engine::Behaviour) {
  VORNHAUL_FIELD(materials);
  VORNHAUL_FIELD(meshRenderers);
  VORNHAUL_METHOD(SetMaterial);
}

namespace {
// A renderer's own copy of a material carries this after the material's name.
constexpr std::string_view kInstanceSuffix = " (Instance)";
}  // namespace

void CarColor::Start() {
  const std::string key = SaveKeys::CarKey(gameObject().name(), SaveKeys::kMaterial);
  // An existing key is left alone, so a saved paint survives later starts.
  if (!engine::PlayerPrefs::HasKey(key) && !materials.empty() && materials.front())
    engine::PlayerPrefs::SetString(key, materials.front()->name());
  SetMaterial(engine::PlayerPrefs::GetString(key));
}

void CarColor::SetMaterial(std::string materialName) {
  const engine::AssetRef<engine::Material>* paint = nullptr;
  for (const engine::AssetRef<engine::Material>& m : materials)
    if (m && m->name() == materialName) {
      paint = &m;
      break;
    }
  if (paint == nullptr) return;
  for (const engine::Ref<engine::MeshRenderer>& ref : meshRenderers)
    if (engine::MeshRenderer* renderer = ref.get()) renderer->SetSharedMaterial(*paint);
}

std::string CarColor::CurrentMaterial() const {
  const engine::MeshRenderer* renderer = meshRenderers.empty() ? nullptr : meshRenderers.front().get();
  const engine::Material* drawn = renderer != nullptr ? renderer->drawnMaterial() : nullptr;
  if (drawn == nullptr) return {};
  std::string name = drawn->name();
  // Only a copy's name carries the suffix; a shared paint is compared by its own name.
  if (name.ends_with(kInstanceSuffix)) name.resize(name.size() - kInstanceSuffix.size());
  return name;
}

std::string CarColor::SwitchMaterial(bool direct) {
  // The position in the list is not stored but found from the paint worn; of two entries sharing a
  // name, the first counts.
  const std::string current = CurrentMaterial();
  const int count = static_cast<int>(materials.size());
  for (int i = 0; i < count; ++i) {
    const engine::AssetRef<engine::Material>& m = materials[static_cast<std::size_t>(i)];
    if (!m || m->name() != current) continue;
    // Adding count - 1 steps back without a negative remainder: with 4 paints, entry 0 goes to (0
    // + 3) % 4 = 3.
    const int next = direct ? (i + 1) % count : (i + count - 1) % count;
    // An empty slot is not skipped: the car keeps its current paint.
    if (const auto& paint = materials[static_cast<std::size_t>(next)]) SetMaterial(paint->name());
    break;
  }
  return CurrentMaterial();
}

}  // namespace game
