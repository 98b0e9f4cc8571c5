// CarColor: a car's paint. The paints are materials listed on the car, entry 0 its own; the body
// parts in meshRenderers take the paint, entry 0 being the one whose paint is read back. The paint
// a car owns is saved under the car's name + "material" and put on the car wherever it appears,
// in the garage and in a level; the paint shop steps through the list with SwitchMaterial.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/asset_ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class CarColor : public engine::Behaviour {
 public:
  std::vector<engine::AssetRef<engine::Material>> materials;
  std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;

  /// Puts the paint named `materialName` on every body part; with no such paint the parts keep
  /// what they wear.
  void SetMaterial(std::string materialName);
  /// Steps to the next paint (`direct`) or the previous one, wrapping round, and returns the name
  /// of the paint now shown. A car wearing none of its paints stays as it is.
  std::string SwitchMaterial(bool direct);
  /// The name of the paint the first body part wears, without a renderer copy's suffix.
  std::string CurrentMaterial() const;

 protected:
  void Start() override;
};

}  // namespace game
