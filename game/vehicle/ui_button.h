// UIButton: an on-screen control of the heads-up display. Holding it presses the control named
// by its path ("<Keyboard>/w", "<Keyboard>/space") on the input system's virtual device, so the
// car's actions respond exactly as to the physical key; the image shows whether it is held.
//
// Works with the mouse and with several fingers at once. A finger that slides off the button lets
// it go, as a thumb sliding off a pedal lifts it; sliding back on while still down presses again.
// The button is held while any finger that pressed it is on it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/reflect/asset_ref.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/sprite.h"

namespace game {

class UIButton : public engine::Behaviour, public engine::PointerHandler {
 public:
  /// The image on the same object, found at start.
  engine::Ref<engine::Image> buttonImage;
  /// The picture while held; when absent the image is tinted with DownColor instead.
  engine::AssetRef<engine::Sprite> DownImage;
  /// The picture while released (used only when DownImage is set).
  engine::AssetRef<engine::Sprite> UpImage;
  /// The tint while held (used only when DownImage is absent); released is plain white.
  engine::Color DownColor{0.78f, 0.78f, 0.78f, 1.0f};

  /// The control path this button presses; scene files store it as "m_ControlPath".
  const std::string& controlPathInternal() const { return m_ControlPath; }
  /// A held button lets go of the old control and holds the new one, so no key is left stuck.
  void SetControlPathInternal(const std::string& path);
  bool isPressed() const { return pressed_; }

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerDrag(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;

 protected:
  void Start() override;
  /// Lets go of the control: a HUD hidden or unloaded under a finger must not leave the key held
  /// for the next scene.
  void OnDisable() override;

 private:
  struct Finger {
    int pointerId = 0;
    bool over = true;
  };
  bool IsOver(const engine::PointerEvent& event) const;
  /// Sends 1 or 0 and swaps the picture when the held state changes.
  void Refresh();
  void SendToControl(float value) const;
  void Show(bool down);

  std::string m_ControlPath;
  std::vector<Finger> fingers_;
  bool pressed_ = false;
};

}  // namespace game
