// The mesh asset kind: content/meshes/NAME.json, read by MeshFile, reached as "meshes/NAME".
#include "engine/reflect/asset_registry.h"
#include "engine/render/mesh_file.h"

namespace engine {

[[maybe_unused]] const bool kMeshKind = [] {
  AssetRegistry::RegisterKind({"meshes", ".json", std::type_index(typeid(Mesh)), "Mesh",
                               [](const std::filesystem::path& file, const std::string& shown, AssetRegistry& registry) {
                                 return std::static_pointer_cast<void>(MeshFile::Load(file, shown, &registry));
                               }});
  return true;
}();

}  // namespace engine
