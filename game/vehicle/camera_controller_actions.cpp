/*
 * Forwards each call to the action and map pointers that CarController::Wrap looked up by name,
 * reading them afresh through the wrapper, so a view made before Dispose sees the nulls
 * afterwards.
 */
#include "game/vehicle/camera_controller_actions.h"

#include "game/vehicle/car_controller.h"

namespace game {

// Wrap fails the load if any name is missing, so a loaded wrapper returns null here only after
// Dispose.
engine::InputAction* CameraControllerActions::Camera() const { return m_Wrapper->m_CameraController_Camera; }
engine::InputAction* CameraControllerActions::Mouse() const { return m_Wrapper->m_CameraController_Mouse; }
engine::InputAction* CameraControllerActions::ControllEnabled() const {
  return m_Wrapper->m_CameraController_ControllEnabled;
}
engine::InputAction* CameraControllerActions::UPDown() const { return m_Wrapper->m_CameraController_UPDown; }
engine::InputAction* CameraControllerActions::Scroller() const { return m_Wrapper->m_CameraController_Scroller; }
engine::InputActionMap* CameraControllerActions::Get() const { return m_Wrapper->m_CameraController; }

// As for the car's map: OnDisable may follow a Dispose during teardown.
void CameraControllerActions::Enable() const {
  if (m_Wrapper->m_CameraController != nullptr) m_Wrapper->m_CameraController->Enable();
}

void CameraControllerActions::Disable() const {
  if (m_Wrapper->m_CameraController != nullptr) m_Wrapper->m_CameraController->Disable();
}

// A disposed wrapper reads as switched off, because the null test short-circuits before the map is
// touched.
bool CameraControllerActions::enabled() const {
  return m_Wrapper->m_CameraController != nullptr && m_Wrapper->m_CameraController->enabled();
}

}  // namespace game
