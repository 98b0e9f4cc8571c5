/*
 * Keeps a shared list of the enabled renderers, each remembering its own slot, and chooses between
 * the shared material and a private instance. Enabling appends to the list and disabling removes,
 * so its order is not stable and it must not change while being walked.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/reflect/type_registry.h"

namespace engine {
namespace {
std::vector<MeshRenderer*>& Renderers() {
  static std::vector<MeshRenderer*> renderers;
  return renderers;
}
}  // namespace

VORNHAUL_COMPONENT(MeshRenderer, Behaviour) {
  VORNHAUL_FIELD(mesh);
  VORNHAUL_FIELD(sharedMaterial);
  VORNHAUL_FIELD(castShadows);
  VORNHAUL_FIELD(receiveShadows);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers(); }

// Swap-and-pop keeps enabling and disabling thousands of props constant time.
void MeshRenderer::OnEnable() {
  index_ = Renderers().size();
  Renderers().push_back(this);
}

void MeshRenderer::OnDisable() {
  auto& all = Renderers();
  // Does nothing when this renderer is not in its slot. Otherwise, disabling A in A, B, C moves C
  // to slot 0 and updates C's index before the pop.
  if (index_ < all.size() && all[index_] == this) {
    all[index_] = all.back();
    all[index_]->index_ = index_;
    all.pop_back();
  }
}

Material& MeshRenderer::material() {
  // Without a shared material the instance starts from a default one.
  if (!instance_) instance_ = std::make_shared<Material>(sharedMaterial ? sharedMaterial->Instance() : Material().Instance());
  return *instance_;
}

const Material* MeshRenderer::drawnMaterial() const {
  if (instance_) return instance_.get();
  return sharedMaterial.get();
}

// Dropping the instance lets the new material show, so references from material() must be fetched
// again. Assigning the field directly keeps an existing instance drawn.
void MeshRenderer::SetSharedMaterial(AssetRef<Material> m) {
  sharedMaterial = std::move(m);
  instance_.reset();
}

}  // namespace engine
