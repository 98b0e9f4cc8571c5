// ServiceDebugKeys: number keys that call up the outside services' pages in a test scene, to see
// them over the game: 1 the interstitial advertisement, 2 the rewarded one, 3 the sign-in prompt,
// 4 the saved-game screen, 5 the rating dialog, 6 the store page in the browser. What each one
// reports back shows in `status` (a text on the HUD) and the log.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace sdk {
class InterstitialAd;
class RewardedAd;
}  // namespace sdk

namespace app {

class ServiceDebugKeys : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> status;

  void ShowInterstitial();
  void ShowRewarded();
  void SignIn();
  void ChooseSavedGame();
  void RateTheGame();
  void OpenStorePage();

  ServiceDebugKeys();
  ~ServiceDebugKeys() override;
  ServiceDebugKeys(const ServiceDebugKeys& other);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Report(const std::string& line);
  std::unique_ptr<sdk::InterstitialAd> interstitial_;
  std::unique_ptr<sdk::RewardedAd> rewarded_;
  bool keys_[6] = {};
};

}  // namespace app
