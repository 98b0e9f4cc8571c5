/*
 * Describes the reflected fields of a material and registers two asset kinds, materials from JSON
 * and textures from PNG. Registration runs during static initialisation, and each kind supplies a
 * loader that hands its asset back as an untyped shared pointer. Both loaders name the asset after
 * its file, and ids come from one counter shared by all materials.
 */
#include "engine/render/material.h"

#include "engine/reflect/json_file.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/image_file.h"

namespace engine {

VORNHAUL_STRUCT(Material) {
  VORNHAUL_FIELD(color);
  VORNHAUL_FIELD(texture);
  VORNHAUL_FIELD(emission);
  VORNHAUL_FIELD(smoothness);
  VORNHAUL_FIELD(transparent);
  VORNHAUL_FIELD(lit);
  VORNHAUL_FIELD(tiling);
}

namespace {

std::string NameOf(const std::string& shownName) {
  // "materials/car_red.json" is the material "car_red".
  std::string name = shownName;
  // The folder goes first, so a dot in a folder name cannot cut the result: "a.b/red" gives "red".
  if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(0, dot);
  return name;
}

[[maybe_unused]] const bool kMaterialKinds = [] {
  AssetRegistry::RegisterKind({"materials", ".json", std::type_index(typeid(Material)), "Material",
                               [](const std::filesystem::path& file, const std::string& shown, AssetRegistry& registry) {
                                 std::shared_ptr<void> any =
                                     AssetRegistry::LoadReflectedFile(file, shown, typeid(Material), registry);
                                 // The name is not a reflected field, so it is set after loading;
                                 // the cast relies on the typeid(Material) passed above.
                                 static_cast<Material*>(any.get())->SetName(NameOf(shown));
                                 return any;
                               }});
  AssetRegistry::RegisterKind({"textures", ".png", std::type_index(typeid(Texture)), "Texture",
                               [](const std::filesystem::path& file, const std::string& shown, AssetRegistry&) {
                                 ImageFile image = ImageFile::Read(file, shown);
                                 return std::static_pointer_cast<void>(
                                     std::make_shared<Texture>(NameOf(shown), image.width, image.height, std::move(image.rgba)));
                               }});
  return true;
}();

}  // namespace

std::uint64_t Material::NextId() {
  static std::uint64_t next = 1;
  return next++;
}

Material Material::Instance() const {
  Material copy = *this;
  // The plain copy carries the original's name and id along, so both are replaced here; otherwise
  // the two materials would share an id.
  copy.name_ = name_ + " (Instance)";
  copy.id_ = NextId();
  return copy;
}

}  // namespace engine
