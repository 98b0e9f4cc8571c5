/*
 * Turns number keys into calls on the advert, game, review and browser services, and gathers their
 * answers into one report line. Update detects a key press and calls the matching public method,
 * which looks up its service and reports at once if there is none. Apart from the store page,
 * answers come through callbacks that end in Report, so lines from requests still open can
 * interleave. The two adverts are held as members until a new request replaces them or the
 * component goes.
 */
#include "app/testbench/service_debug_keys.h"

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/reflect/content.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"
#include "sdk/ads/ad_settings.h"
#include "sdk/ads/interstitial_ad.h"
#include "sdk/ads/mobile_ads.h"
#include "sdk/ads/rewarded_ad.h"
#include "sdk/games/game_services.h"
#include "sdk/games/games_client_configuration.h"
#include "sdk/games/saved_game_client.h"
#include "sdk/platform/url_opener.h"
#include "sdk/review/review_manager.h"

namespace app {

VORNHAUL_COMPONENT(ServiceDebugKeys, engine::Behaviour) {
  VORNHAUL_FIELD(status);
  VORNHAUL_METHOD(ShowInterstitial);
  VORNHAUL_METHOD(ShowRewarded);
  VORNHAUL_METHOD(SignIn);
  VORNHAUL_METHOD(ChooseSavedGame);
  VORNHAUL_METHOD(RateTheGame);
  VORNHAUL_METHOD(OpenStorePage);
}

namespace {
// Read anew for each advert; without open content the ad unit ids are those of a
// default-constructed AdSettings.
sdk::AdSettings Settings() {
  engine::Content* content = engine::Content::Get();
  return content != nullptr ? sdk::AdSettings::FromProject(content->project()) : sdk::AdSettings{};
}
}  // namespace

// Defined here, where the advert types are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete one.
ServiceDebugKeys::ServiceDebugKeys() = default;
ServiceDebugKeys::~ServiceDebugKeys() = default;
// A copy starts with no advert of its own.
ServiceDebugKeys::ServiceDebugKeys(const ServiceDebugKeys& other) : engine::Behaviour(other), status(other.status) {}

// The log gets the line in each case, the HUD only when status refers to a text. A new line
// replaces the last one there, so the full sequence is found in the log.
void ServiceDebugKeys::Report(const std::string& line) {
  engine::Log::Info("services: {}", line);
  // The key hint gives way to the report, which a change of language must not bring back. The
  // reports themselves are developer diagnostics, in English like the log they repeat.
  if (engine::Text* text = status.get()) {
    text->SetTerm({});
    text->text = line;
  }
}

void ServiceDebugKeys::Update() {
  engine::InputSystem* input = engine::InputSystem::Get();
  if (input == nullptr) return;
  static const char* const kKeys[6] = {"1", "2", "3", "4", "5", "6"};
  for (std::size_t key = 0; key < 6; ++key) {
    const bool down = input->keyboard().IsDown(kKeys[key]);
    // Only the change from up to down counts: a key held for three frames gives true, false,
    // false, so one press makes one request.
    const bool pressed = down && !keys_[key];
    // Stored before the early continue, so that a release is recorded too and the next press
    // counts again.
    keys_[key] = down;
    if (!pressed) continue;
    switch (key) {
      case 0: ShowInterstitial(); break;
      case 1: ShowRewarded(); break;
      case 2: SignIn(); break;
      case 3: ChooseSavedGame(); break;
      case 4: RateTheGame(); break;
      default: OpenStorePage(); break;
    }
  }
}

void ServiceDebugKeys::OnDestroy() {
  // The advert handlers hold a plain pointer to this component, so the adverts are ended with it.
  // One that was never asked for is still null.
  if (interstitial_) interstitial_->Destroy();
  if (rewarded_) rewarded_->Destroy();
}

// Each advert is made, loaded and shown as soon as it has loaded, as the game's advertising does.
void ServiceDebugKeys::ShowInterstitial() {
  sdk::MobileAds* ads = sdk::MobileAds::Get();
  if (ads == nullptr) return Report("no advertisement service");
  // A repeated press drops the earlier advert, whether or not it was shown; Destroy has to come
  // before the assignment below deletes the object.
  if (interstitial_) interstitial_->Destroy();
  interstitial_ = ads->CreateInterstitialAd(Settings().interstitialAdUnitId);
  sdk::InterstitialAd* ad = interstitial_.get();
  ad->onAdLoaded.Subscribe([this, ad] {
    Report("interstitial loaded");
    ad->Show();
  });
  ad->onAdFailedToLoad.Subscribe([this](const std::string& message) { Report("interstitial failed to load: " + message); });
  ad->onAdOpened.Subscribe([this] { Report("interstitial opened"); });
  ad->onAdClosed.Subscribe([this] { Report("interstitial closed"); });
  ad->onAdLeavingApplication.Subscribe([this] { Report("interstitial: the player left for the store"); });
  // Loading starts only after the handlers are subscribed, so even an immediate result would be
  // heard.
  ad->LoadAd(sdk::AdRequest());
  Report("interstitial loading");
}

void ServiceDebugKeys::ShowRewarded() {
  sdk::MobileAds* ads = sdk::MobileAds::Get();
  if (ads == nullptr) return Report("no advertisement service");
  if (rewarded_) rewarded_->Destroy();
  rewarded_ = ads->CreateRewardedAd(Settings().rewardedAdUnitId);
  sdk::RewardedAd* ad = rewarded_.get();
  ad->onAdLoaded.Subscribe([this, ad] {
    Report("rewarded loaded");
    ad->Show();
  });
  ad->onAdFailedToLoad.Subscribe([this](const std::string& message) { Report("rewarded failed to load: " + message); });
  ad->onUserEarnedReward.Subscribe([this](const sdk::Reward& reward) {
    // The cast drops any fraction and keeps to_string from printing decimals.
    Report("reward earned: " + std::to_string(int(reward.amount)) + " " + reward.type);
  });
  ad->onAdClosed.Subscribe([this] { Report("rewarded closed"); });
  ad->LoadAd(sdk::AdRequest());
  Report("rewarded loading");
}

namespace {
// The game configures the client at start-up; a test scene does it on first use.
sdk::GameServices* ConfiguredGameServices() {
  sdk::GameServices* games = sdk::GameServices::Get();
  if (games != nullptr) games->Initialize(sdk::GamesClientConfiguration::Builder().EnableSavedGames().Build());
  return games;
}
}  // namespace

void ServiceDebugKeys::SignIn() {
  sdk::GameServices* games = ConfiguredGameServices();
  if (games == nullptr) return Report("no game services");
  games->Authenticate(false, [this, games](bool signedIn) {
    // The player's name only: an e-mail address never goes to the log.
    Report(signedIn ? "signed in as " + games->userDisplayName() : "not signed in");
  });
}

void ServiceDebugKeys::ChooseSavedGame() {
  sdk::GameServices* games = ConfiguredGameServices();
  if (games == nullptr) return Report("no game services");
  // Captures by value, since the sign-in callback below keeps a copy that may run after this
  // method has returned.
  auto show = [this, games] {
    games->savedGames().ShowSelectSavedGameUI(
        "Saved games", 5, true, true, [this](sdk::SavedGameStatus result, const std::optional<sdk::SavedGameMetadata>& game) {
          // The metadata is optional: a game named slot1 adds 'slot1' in quotes after the status,
          // and without one the status stands alone.
          Report(std::string("saved game screen: ") + sdk::ToString(result) + (game ? " '" + game->name + "'" : std::string()));
        });
  };
  // The saved games are the signed-in player's: sign in first when needed.
  if (games->IsAuthenticated()) return show();
  games->Authenticate(false, [this, show](bool signedIn) {
    if (signedIn) show();
    else Report("saved games need a signed-in player");
  });
}

void ServiceDebugKeys::RateTheGame() {
  sdk::ReviewManager* review = sdk::ReviewManager::Get();
  if (review == nullptr) return Report("no review service");
  // Two steps: the request yields a ticket, and only that ticket launches the dialog. A failed
  // request ends here with its code, while the launch reports its code on success as well.
  review->RequestReviewFlow([this, review](sdk::ReviewErrorCode code, sdk::ReviewInfo ticket) {
    if (code != sdk::ReviewErrorCode::NoError) return Report(std::string("review request: ") + sdk::ToString(code));
    review->LaunchReviewFlow(ticket, [this](sdk::ReviewErrorCode done) { Report(std::string("review flow: ") + sdk::ToString(done)); });
  });
}

void ServiceDebugKeys::OpenStorePage() {
  sdk::UrlOpener* opener = sdk::UrlOpener::Get();
  engine::Content* content = engine::Content::Get();
  // Content is needed as much as the opener, because the address comes from the project settings.
  if (opener == nullptr || content == nullptr) return Report("no browser");
  const std::string page = content->project().GetString("storePage").value_or("");
  Report(opener->OpenUrl(page) ? "opened the store page" : "the store page address was refused");
}

}  // namespace app
