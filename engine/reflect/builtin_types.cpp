// The engine's own types that scene data names, registered here because engine/core sits below
// the reflection: the component bases, the curve asset.
#include "engine/core/behaviour.h"
#include "engine/core/curve.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/type_registry.h"

namespace engine {
VORNHAUL_COMPONENT(Component, Component) {}

VORNHAUL_COMPONENT(Behaviour, Component) { type.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled); }

VORNHAUL_STRUCT(CurveKey) {
  VORNHAUL_FIELD(time);
  VORNHAUL_FIELD(value);
}

VORNHAUL_STRUCT(Curve) { VORNHAUL_FIELD(keys); }

// Keys are kept in time order however the file lists them.
[[maybe_unused]] const bool kCurveKind = [] {
  AssetRegistry::RegisterKind({"curves", ".json", std::type_index(typeid(Curve)), "Curve",
                               [](const std::filesystem::path& file, const std::string& shown, AssetRegistry& registry) {
                                 std::shared_ptr<void> any = AssetRegistry::LoadReflectedFile(file, shown, typeid(Curve), registry);
                                 static_cast<Curve*>(any.get())->SortKeys();
                                 return any;
                               }});
  return true;
}();

}  // namespace engine
