// MeshRenderer: draws a mesh asset with a material at its object's transform. `material()` gives
// the renderer its own copy, named "<material> (Instance)", so one car can be repainted without
// repainting every car that shares the asset; `sharedMaterial` is the asset itself.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/reflect/asset_ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
 public:
  AssetRef<Mesh> mesh;
  AssetRef<Material> sharedMaterial;
  bool castShadows = true;
  bool receiveShadows = true;

  /// This renderer's own material, made on first call from the shared one.
  Material& material();
  /// What is drawn: the instance when there is one, else the shared material (or null).
  const Material* drawnMaterial() const;
  void SetSharedMaterial(AssetRef<Material> m);

  static const std::vector<MeshRenderer*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> instance_;
  std::size_t index_ = 0;
};

}  // namespace engine
