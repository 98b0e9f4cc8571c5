/*
 * Converts between an asset reference and its JSON form, a path string or null; loading the asset
 * is left to AssetRefType.
 */
#include "engine/reflect/asset_ref.h"

#include "engine/reflect/json.h"

namespace engine::reflect_detail {

bool ReadAssetPath(const JsonValue& node, ReadContext& context, std::string& path) {
  const Json& json = AsJson(node);
  if (json.is_null()) return false;
  if (!json.is_string()) context.Fail("expects an asset path or null, got " + json.dump());
  // Tested after null, so an empty reference still reads without a registry.
  if (context.assets == nullptr) context.Fail("assets cannot be used here");
  path = json.get<std::string>();
  return true;
}

void WriteAssetPath(const std::string* path, JsonValue& out) {
  if (path == nullptr) {
    AsJson(out) = nullptr;
  } else {
    AsJson(out) = *path;
  }
}

}  // namespace engine::reflect_detail
