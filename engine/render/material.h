// Material: how a surface looks: a colour (its alpha is the opacity when transparent), an optional
// texture, an emission colour that glows without light, and smoothness for the highlight. Materials
// are assets ("materials/car_red"); a renderer's own copy, made to change one object only, is named
// after the original with " (Instance)".
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/reflect/asset_ref.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
 public:
  Color color;
  AssetRef<Texture> texture;
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};
  float smoothness = 0.2f;
  bool transparent = false;
  /// Lit by the sun and the ambient light; unlit materials show their colour as is (sky, glow).
  bool lit = true;
  /// Texture repeats per unit of the mesh's texture coordinates.
  float tiling = 1.0f;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// A copy that can change without touching the original: name + " (Instance)".
  Material Instance() const;
  /// Changes with every edit a renderer can see; instances start their own count.
  std::uint64_t id() const { return id_; }

 private:
  static std::uint64_t NextId();
  std::string name_;
  std::uint64_t id_ = NextId();
};

}  // namespace engine
