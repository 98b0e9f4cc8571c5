#include "game/services/service_start.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include <cstdint>

#include "game/services/ads.h"
#include "game/state/static_script.h"
#include "sdk/analytics/analytics.h"
#include "sdk/analytics/crash_reporter.h"
#include "sdk/remote_config/remote_config.h"
#include "sdk/social/social.h"

namespace game {

void ServiceStart::ActivateSocial() {
  sdk::Social* social = sdk::Social::Get();
  if (social == nullptr) return;
  if (social->IsInitialized()) {
    social->ActivateApp();
    return;
  }
  social->Init([] {
    if (sdk::Social* ready = sdk::Social::Get()) ready->ActivateApp();
  });
}

void ServiceStart::SetDefaultsAndCheckDependencies() {
  sdk::RemoteConfig* config = sdk::RemoteConfig::Get();
  if (config == nullptr) return;
  config->SetDefaults({{kInterstitialCounterKey, std::int32_t{kInterstitialCounterDefault}}});
  // The continuation may run on the service's own thread: it touches nothing of the game, only
  // the two collection switches, which are safe from any thread. Both services are taken now, on
  // the main thread; the program keeps them until the checking thread has been joined.
  sdk::Analytics* analytics = sdk::Analytics::Get();
  sdk::CrashReporter* crashes = sdk::CrashReporter::Get();
  config->CheckAndFixDependenciesAsync([analytics, crashes](int status) {
    if (status == sdk::RemoteConfig::kDependenciesAvailable) {
      if (analytics != nullptr) analytics->SetAnalyticsCollectionEnabled(true);
      if (crashes != nullptr) crashes->SetCrashReportsEnabled(true);
    } else {
      engine::Log::Error("services: could not resolve all of the analytics service's dependencies: {}", status);
    }
  });
}

bool ServiceStart::InterstitialDue(int start) {
  const sdk::RemoteConfig* config = sdk::RemoteConfig::Get();
  const double due = config != nullptr ? config->GetValue(kInterstitialCounterKey).DoubleValue()
                                       : double(kInterstitialCounterDefault);
  return due == double(start);
}

void ServiceStart::CountGarageStart() {
  ++StaticScript::ADSCounter;
  if (!InterstitialDue(StaticScript::ADSCounter) || StaticScript::lastGameADSActivete) return;
  // The living controller: the garage's own copy of it is still in the scene, on its way out.
  ADS* ads = StaticScript::ADS.get();
  if (ads == nullptr) ads = engine::GameObject::FindObjectOfType<ADS>();
  if (ads != nullptr) ads->ShowInterstitialADS();
}

void ServiceStart::FetchDataAsync() {
  sdk::RemoteConfig* config = sdk::RemoteConfig::Get();
  if (config == nullptr) return;
  config->FetchAsync(0.0, [](const sdk::RemoteConfig::FetchResult& result) { FetchComplete(result.succeeded); });
}

void ServiceStart::FetchComplete(bool) {
  // Whatever the fetch did: after a failed one, activation leaves the active values as they are.
  if (sdk::RemoteConfig* config = sdk::RemoteConfig::Get()) config->Activate();
}

}  // namespace game
