// SkinnedMeshRenderer: draws a mesh bent by a hierarchy of bone objects, for the pedestrians and
// the driver. `bones` holds one transform per bone of the mesh, in the mesh's order; when it is
// empty on Awake the renderer builds the skeleton as child objects in the bind pose. Each time it
// is drawn it works out one matrix per bone that takes a vertex from the bind pose to where the bone is
// now, in the renderer's own object space, so the renderer draws with the object's model matrix.
// The material works as MeshRenderer's: `material()` is this renderer's own copy.
#pragma once

#include "engine/render/skinned_source.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/asset_ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class SkinnedMeshRenderer : public Behaviour, public SkinnedSource {
 public:
  AssetRef<Mesh> mesh;
  AssetRef<Material> sharedMaterial;
  Ref<Transform> rootBone;
  std::vector<Ref<Transform>> bones;
  bool castShadows = true;

  /// Makes a child object per mesh bone, named as the bone, in the bind pose, and fills `bones`
  /// and `rootBone`. Does nothing when `bones` is already filled or the mesh has no bones.
  void BuildSkeleton();
  /// Recomputes the skin matrices from where the bones are now.
  void UpdateSkin();
  /// One per mesh bone: bone × inverse(bone at bind), relative to this object, as last drawn or
  /// updated.
  const std::vector<glm::mat4>& skinMatrices() const { return skin_; }

  /// This renderer's own material, made on first call from the shared one.
  Material& material();
  /// What is drawn: the instance when there is one, else the shared material (or null).
  const Material* drawnMaterial() const;
  /// What the renderer draws this frame: the mesh, its material and the skin matrices.
  bool Draw(SkinnedDraw& out) override;
  void SetSharedMaterial(AssetRef<Material> m);

  static const std::vector<SkinnedMeshRenderer*>& All();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshBind();

  std::shared_ptr<Material> instance_;
  std::vector<glm::mat4> skin_;
  // Inverse bind matrices in mesh space, for the mesh they were worked out for.
  std::vector<glm::mat4> inverseBind_;
  std::uint64_t bindMesh_ = 0;
  std::size_t index_ = 0;
};

}  // namespace engine
