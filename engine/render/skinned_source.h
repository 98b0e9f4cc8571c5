// SkinnedSource: something the renderer draws as a mesh deformed by bones (the animation library's
// skinned renderer). Each frame the renderer asks every registered source for its mesh, material,
// model matrix and one skin matrix per bone (bone space to the model's space), and blends the
// vertices on the GPU.
#pragma once

#include <glm/mat4x4.hpp>

#include <vector>

namespace engine {

class Material;
class Mesh;

struct SkinnedDraw {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 model{1.0f};
  const std::vector<glm::mat4>* skin = nullptr;
  bool castShadows = true;
};

class SkinnedSource {
 public:
  /// Bones a skinned mesh may have for the GPU path.
  static constexpr int kMaxBones = 32;

  virtual ~SkinnedSource() = default;
  /// False when there is nothing to draw this frame.
  virtual bool Draw(SkinnedDraw& out) = 0;

  static const std::vector<SkinnedSource*>& All() { return all_; }

 protected:
  void RegisterSkinned();
  void UnregisterSkinned();

 private:
  static inline std::vector<SkinnedSource*> all_;
};

}  // namespace engine
