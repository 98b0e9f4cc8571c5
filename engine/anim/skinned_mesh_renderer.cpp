/*
 * Turns the current pose of a hierarchy of bone transforms into skin matrices and hands them out
 * with a mesh and material for drawing. Enabled renderers sit in one shared list; drawing one runs
 * UpdateSkin, which builds a missing skeleton, refreshes the cached inverse bind matrices and
 * combines them with the live bones. The draw record points at the renderer's own matrices, so the
 * next update overwrites what it refers to.
 */
#include "engine/anim/skinned_mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/reflect/type_registry.h"

namespace engine {
namespace {
std::vector<SkinnedMeshRenderer*>& Renderers() {
  static std::vector<SkinnedMeshRenderer*> renderers;
  return renderers;
}
}  // namespace

VORNHAUL_COMPONENT(SkinnedMeshRenderer, Behaviour) {
  VORNHAUL_FIELD(mesh);
  VORNHAUL_FIELD(sharedMaterial);
  VORNHAUL_FIELD(rootBone);
  VORNHAUL_FIELD(bones);
  VORNHAUL_FIELD(castShadows);
  VORNHAUL_METHOD(BuildSkeleton);
}

const std::vector<SkinnedMeshRenderer*>& SkinnedMeshRenderer::All() { return Renderers(); }

void SkinnedMeshRenderer::Awake() {
  if (bones.empty()) BuildSkeleton();
}

// Swap-and-pop, as for MeshRenderer: crowds of pedestrians come and go.
void SkinnedMeshRenderer::OnEnable() {
  index_ = Renderers().size();
  Renderers().push_back(this);
  RegisterSkinned();
}

bool SkinnedMeshRenderer::Draw(SkinnedDraw& out) {
  if (!mesh) return false;
  // Posed as it is drawn, not every frame: a headless run never pays for skinning.
  UpdateSkin();
  out.mesh = mesh.get();
  out.material = drawnMaterial();
  out.model = transform().localToWorldMatrix();
  out.skin = &skin_;
  out.castShadows = castShadows;
  return true;
}

void SkinnedMeshRenderer::OnDisable() {
  UnregisterSkinned();
  auto& all = Renderers();
  // index_ starts at 0, so the pointer check keeps an unlisted renderer from removing another's
  // entry. With three listed, removing slot 0 moves slot 2 there and sets its index_ to 0.
  if (index_ < all.size() && all[index_] == this) {
    all[index_] = all.back();
    all[index_]->index_ = index_;
    all.pop_back();
  }
}

void SkinnedMeshRenderer::BuildSkeleton() {
  if (!bones.empty() || !mesh) return;
  const std::vector<MeshBone>& meshBones = mesh->data().bones;
  if (meshBones.empty()) return;
  std::vector<Transform*> made;
  made.reserve(meshBones.size());
  for (const MeshBone& bone : meshBones) {
    // Bones list parents first, so the parent object is already there.
    Transform* parent = bone.parent >= 0 && std::size_t(bone.parent) < made.size() ? made[std::size_t(bone.parent)]
                                                                                      : &transform();
    GameObject* object = GameObject::Create(bone.name, parent);
    object->transform().SetLocalPosition(bone.position);
    object->transform().SetLocalRotation(bone.rotation);
    // RefreshBind composes the bind pose from position and rotation alone, so unit scale makes a
    // fresh skeleton match it.
    object->transform().SetLocalScale(glm::vec3(1.0f));
    made.push_back(&object->transform());
  }
  for (Transform* t : made) bones.emplace_back(t);
  for (std::size_t i = 0; i < meshBones.size(); ++i) {
    if (meshBones[i].parent < 0) {
      rootBone = made[i];
      break;
    }
  }
}

void SkinnedMeshRenderer::RefreshBind() {
  if (!mesh) {
    inverseBind_.clear();
    bindMesh_ = 0;
    return;
  }
  if (bindMesh_ == mesh->id() && inverseBind_.size() == mesh->data().bones.size()) return;
  const std::vector<MeshBone>& meshBones = mesh->data().bones;
  std::vector<glm::mat4> bind(meshBones.size(), glm::mat4(1.0f));
  inverseBind_.assign(meshBones.size(), glm::mat4(1.0f));
  for (std::size_t i = 0; i < meshBones.size(); ++i) {
    const MeshBone& bone = meshBones[i];
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), bone.position) * glm::mat4_cast(bone.rotation);
    // A parent must come earlier, since its bind matrix is read here; otherwise the bone counts as
    // a root. Unrotated, a bone at height 1 with a child 0.5 above it gives the child a bind
    // height of 1.5, which the inverse undoes.
    const bool hasParent = bone.parent >= 0 && std::size_t(bone.parent) < i;
    bind[i] = hasParent ? bind[std::size_t(bone.parent)] * local : local;
    inverseBind_[i] = glm::inverse(bind[i]);
  }
  bindMesh_ = mesh->id();
}

void SkinnedMeshRenderer::UpdateSkin() {
  if (bones.empty()) BuildSkeleton();
  RefreshBind();
  // Sized by the mesh, not by `bones`: surplus transforms are ignored, and mesh bones without one
  // keep the identity.
  skin_.assign(inverseBind_.size(), glm::mat4(1.0f));
  const glm::mat4 toObject = transform().worldToLocalMatrix();
  for (std::size_t i = 0; i < skin_.size() && i < bones.size(); ++i) {
    // A missing bone (destroyed, or never assigned) leaves its vertices where the bind pose put them.
    if (Transform* bone = bones[i].get()) skin_[i] = toObject * bone->localToWorldMatrix() * inverseBind_[i];
  }
}

Material& SkinnedMeshRenderer::material() {
  if (!instance_) instance_ = std::make_shared<Material>(sharedMaterial ? sharedMaterial->Instance() : Material().Instance());
  return *instance_;
}

const Material* SkinnedMeshRenderer::drawnMaterial() const {
  if (instance_) return instance_.get();
  return sharedMaterial.get();
}

void SkinnedMeshRenderer::SetSharedMaterial(AssetRef<Material> m) {
  sharedMaterial = std::move(m);
  // Without this, drawnMaterial would go on preferring the old copy over the new shared material.
  instance_.reset();
}

}  // namespace engine
