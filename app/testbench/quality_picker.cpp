/*
 * Passes a level index on to the engine's quality settings, and does nothing while no
 * QualitySettings instance exists.
 */
#include "app/testbench/quality_picker.h"

#include "engine/reflect/type_registry.h"
#include "engine/render/quality_settings.h"

namespace app {

using engine::Behaviour;

VORNHAUL_COMPONENT(QualityPicker, Behaviour) { VORNHAUL_METHOD(SetLevel); }

void QualityPicker::SetLevel(int level) {
  if (engine::QualitySettings* quality = engine::QualitySettings::Get()) quality->SetLevel(level);
}

}  // namespace app
