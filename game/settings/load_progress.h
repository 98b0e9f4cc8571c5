// LoadProgress: the bar of the garage's loading panel, filled as far as the level's asynchronous
// load has come, with the share in per cent beside it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LoadProgress : public engine::Behaviour {
 public:
  /// A filled image.
  engine::Ref<engine::Image> bar;
  /// "45 %"; may be absent.
  engine::Ref<engine::Text> percent;

  /// The share shown last, 0 to 1.
  float shown() const { return shown_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Show(float progress);
  float shown_ = 0.0f;
};

}  // namespace game
