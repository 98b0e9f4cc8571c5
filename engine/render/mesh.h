// Mesh: a mesh asset ("meshes/barrel"), its geometry built by a generator from the parameters in
// its file, so the art is data. The renderer uploads it on first use and keeps the GPU copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/mesh_data.h"

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  Mesh(std::string name, MeshData data) : name_(std::move(name)), data_(std::move(data)) { data_.Bounds(min_, max_); }

  const std::string& name() const { return name_; }
  const MeshData& data() const { return data_; }
  const glm::vec3& boundsMin() const { return min_; }
  const glm::vec3& boundsMax() const { return max_; }
  /// Distinguishes meshes for the renderer's caches (assets live for the whole run).
  std::uint64_t id() const { return id_; }

  /// A simpler mesh drawn from `distance` metres on (scaled by the quality level's lodBias), and
  /// always for the shadow map, which never shows the difference.
  void SetLod(float distance, std::shared_ptr<const Mesh> lod) {
    lodDistance_ = distance;
    lod_ = std::move(lod);
  }
  const Mesh* lod() const { return lod_.get(); }
  float lodDistance() const { return lodDistance_; }

 private:
  static std::uint64_t NextId() {
    static std::uint64_t next = 1;
    return next++;
  }
  std::string name_;
  MeshData data_;
  glm::vec3 min_{0.0f};
  glm::vec3 max_{0.0f};
  std::uint64_t id_ = NextId();
  std::shared_ptr<const Mesh> lod_;
  float lodDistance_ = 0.0f;
};

}  // namespace engine
