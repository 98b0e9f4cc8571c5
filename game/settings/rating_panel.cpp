#include "game/settings/rating_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/garage/garage.h"
#include "game/state/static_script.h"
#include "game/state/tutorial.h"
#include "game/ui/animator_controller_for_ui.h"
#include "sdk/analytics/analytics.h"
#include "sdk/platform/url_opener.h"

namespace game {

VORNHAUL_COMPONENT(RatingPanel, engine::Behaviour) {
  VORNHAUL_FIELD(stars);
  VORNHAUL_FIELD(reward);
  VORNHAUL_FIELD(moneyImage);
  VORNHAUL_FIELD(moneyCount);
  VORNHAUL_FIELD(garage);
  VORNHAUL_FIELD(tempCount);
  VORNHAUL_METHOD(SelectStars);
  VORNHAUL_METHOD(EndRating);
}

void RatingPanel::SelectStars(int count) {
  tempCount = count;
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (engine::Image* star = stars[i].get()) star->SetEnabled(false);
  for (std::size_t i = 0; i < stars.size() && static_cast<int>(i) < count; ++i)
    if (engine::Image* star = stars[i].get()) star->SetEnabled(true);
  if (engine::Button* button = reward.get()) button->SetInteractable(!paid_);
  // The reward shows at full strength once there is an answer to pay for.
  if (engine::Image* image = moneyImage.get()) image->color.a = 1.0f;
  if (engine::Text* text = moneyCount.get()) text->color.a = 1.0f;
  if (tempCount < kStoreStars) return;
  // The opener refuses anything but a plain web address, so a setting cannot make it run something.
  if (sdk::UrlOpener* opener = sdk::UrlOpener::Get(); opener != nullptr && !opener->storePage().empty())
    opener->OpenUrl(opener->storePage());
}

void RatingPanel::EndRating() {
  // Paid once, and only for an answer: a second tap while the panel slides away, or a tap that
  // reached the button before any star was chosen, must not pay again or pay for nothing.
  if (paid_ || tempCount <= 0) return;
  paid_ = true;
  if (engine::Button* button = reward.get()) button->SetInteractable(false);
  if (sdk::Analytics* analytics = sdk::Analytics::Get())
    analytics->LogEvent("Rating", {"StarsCount", std::to_string(tempCount)});
  StaticScript::AddMoney(kReward);
  if (Garage* shown = garage.get()) shown->RefreshMoney();
  if (auto* panel = gameObject().GetComponent<AnimatorControllerForUi>()) panel->OpenClosed(false);
  if (Tutorial* tutorial = StaticScript::tutorial.get()) tutorial->SelectTutorial(kAfterTutorial);
}

}  // namespace game
