#include "game/settings/load_progress.h"

#include <cmath>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

VORNHAUL_COMPONENT(LoadProgress, engine::Behaviour) {
  VORNHAUL_FIELD(bar);
  VORNHAUL_FIELD(percent);
}

void LoadProgress::OnEnable() { Show(0.0f); }

void LoadProgress::Update() {
  const engine::SceneManager* scenes = engine::SceneManager::Get();
  const auto load = scenes != nullptr ? scenes->pendingLoad() : nullptr;
  // Between loads the bar keeps what it showed: the panel stays up until the level replaces it.
  if (load != nullptr) Show(load->isDone() ? 1.0f : load->progress());
}

void LoadProgress::Show(float progress) {
  shown_ = progress;
  if (engine::Image* image = bar.get()) image->SetFillAmount(progress);
  if (engine::Text* text = percent.get()) text->text = std::to_string(static_cast<int>(std::lround(progress * 100.0f))) + " %";
}

}  // namespace game
