/*
 * Reads and writes a PanelState as a plain bool, by handing the address of its open member to the
 * reflection's bool type.
 */
#include "game/ui/panel_state.h"

namespace game {

void PanelStateType::Read(const engine::Json& json, void* value, engine::ReadContext& context) const {
  engine::TypeOf<bool>().Read(json, &static_cast<PanelState*>(value)->open, context);
}

engine::Json PanelStateType::Write(const void* value, engine::WriteContext& context) const {
  return engine::TypeOf<bool>().Write(&static_cast<const PanelState*>(value)->open, context);
}

}  // namespace game
