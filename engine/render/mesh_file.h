// MeshFile: reads a mesh asset file. A file is one shape: {"generator": "box", "size": [2, 1, 4]}
// with the generator's parameters beside it, and optionally "parts" (more shapes, each placed by
// "offset" and "rotation" [degrees x, y, z] and painted by "color") combined into the one mesh, so
// a barrel with rims or a pine of trunk and crown is a single draw. A shape may also be parts only.
// Every key is checked: an unknown generator or parameter is a LoadError naming file and field.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/reflect/json.h"
#include "engine/render/mesh.h"

namespace engine {

class AssetRegistry;
class ReadContext;

class MeshFile {
 public:
  /// The geometry of one shape and its parts; the shape's own colour paints only its own
  /// geometry, its offset and rotation move its parts with it.
  static MeshData ReadShape(const Json& shape, ReadContext& context);
  /// A whole file; `shownName` ("meshes/barrel.json") names it in errors and, without the
  /// extension, names the mesh.
  /// `assets` gives the assets a shape names (a terrain's height grid); without it, naming one fails.
  static std::shared_ptr<Mesh> Load(const std::filesystem::path& file, const std::string& shownName,
                                    AssetRegistry* assets = nullptr);
};

}  // namespace engine
