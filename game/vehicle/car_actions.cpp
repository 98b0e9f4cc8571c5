#include "game/vehicle/car_actions.h"

#include "game/vehicle/car_controller.h"

namespace game {

engine::InputAction* CarActions::Stering() const { return m_Wrapper->m_Car_Stering; }
engine::InputAction* CarActions::Drive() const { return m_Wrapper->m_Car_Drive; }
engine::InputAction* CarActions::Break() const { return m_Wrapper->m_Car_Break; }
engine::InputAction* CarActions::Turbo() const { return m_Wrapper->m_Car_Turbo; }
engine::InputAction* CarActions::Fire() const { return m_Wrapper->m_Car_Fire; }
engine::InputActionMap* CarActions::Get() const { return m_Wrapper->m_Car; }

// A user disables its map in OnDisable, which may come after it disposed the wrapper while being
// torn down; there is nothing left to switch then.
void CarActions::Enable() const {
  if (m_Wrapper->m_Car != nullptr) m_Wrapper->m_Car->Enable();
}

void CarActions::Disable() const {
  if (m_Wrapper->m_Car != nullptr) m_Wrapper->m_Car->Disable();
}

bool CarActions::enabled() const { return m_Wrapper->m_Car != nullptr && m_Wrapper->m_Car->enabled(); }

}  // namespace game
