/*
 * Awake picks one of two paths by StaticScript::firstStart, which outlives the scene: straight to
 * the normal view, or the loading view with a routine that waits and then calls the same
 * ShowNormalView.
 */
#include "game/settings/loading_panel.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/canvas.h"
#include "game/state/static_script.h"

namespace game {

VORNHAUL_COMPONENT(LoadingPanel, engine::Behaviour) {
  VORNHAUL_FIELD(loadingPanel);
  VORNHAUL_FIELD(camera1);
  VORNHAUL_FIELD(canvas);
  VORNHAUL_FIELD(mainCamera);
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.get()) o->SetActive(active);
}
}  // namespace

void LoadingPanel::Awake() {
  if (StaticScript::firstStart) {
    ShowNormalView();
    return;
  }
  // Despite its name, true means the screen has already had its turn. It is set before the wait,
  // so a scene loaded during those seconds does not show it again.
  StaticScript::firstStart = true;
  loading_ = true;
  StartRoutine(Loading());
  SetCanvas(false);
  SetActive(loadingPanel, true);
  SetActive(camera1, true);
  SetActive(mainCamera, false);
}

engine::Routine LoadingPanel::Loading() {
  co_await engine::WaitSeconds(kSeconds);
  ShowNormalView();
}

void LoadingPanel::ShowNormalView() {
  loading_ = false;
  SetActive(loadingPanel, false);
  SetCanvas(true);
  SetActive(camera1, false);
  SetActive(mainCamera, true);
}

// Switches the Canvas component only; the object carrying it stays active.
void LoadingPanel::SetCanvas(bool enabled) {
  engine::GameObject* holder = canvas.get();
  if (holder == nullptr) return;
  if (auto* c = holder->GetComponent<engine::Canvas>()) c->SetEnabled(enabled);
}

}  // namespace game
