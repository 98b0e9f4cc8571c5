// LoadingPanel: the start-up loading screen. The first scene of the process that has one shows it
// for a few seconds, drawn by a camera of its own, while the scene's main interface is switched
// off and takes no touches; every later scene with one shows its normal view at once. (The panel
// the garage shows while a level loads is the garage's own.)
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class LoadingPanel : public engine::Behaviour {
 public:
  /// How long the screen stays up, in game seconds.
  static constexpr float kSeconds = 3.0f;

  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::GameObject> camera1;
  /// Carries the scene's main interface canvas.
  engine::Ref<engine::GameObject> canvas;
  engine::Ref<engine::GameObject> mainCamera;

  /// The loading screen is on show.
  bool loading() const { return loading_; }

 protected:
  void Awake() override;

 private:
  engine::Routine Loading();
  void ShowNormalView();
  void SetCanvas(bool enabled);
  bool loading_ = false;
};

}  // namespace game
