#include "sdk/services/local_services.h"

#include "engine/core/log.h"
#include "engine/core/main_thread_dispatcher.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/reflect/project_settings.h"
#include "sdk/ads/ad_settings.h"
#include "sdk/ads/local_mobile_ads.h"
#include "sdk/analytics/crash_reporter.h"
#include "sdk/analytics/local_analytics.h"
#include "sdk/games/games_settings.h"
#include "sdk/games/local_game_services.h"
#include "sdk/pages/page_builder.h"
#include "sdk/platform/native_bridge.h"
#include "sdk/platform/recording_url_opener.h"
#include "sdk/platform/sdl_url_opener.h"
#include "sdk/remote_config/local_remote_config.h"
#include "sdk/review/local_review_manager.h"
#include "sdk/review/review_settings.h"
#include "sdk/social/local_social.h"

namespace sdk {
namespace {

constexpr double kRemoteConfigLatency = 0.25;

}  // namespace

struct LocalServices::Installed {
  engine::Service<CrashReporter>::Scope crash;
  engine::Service<Analytics>::Scope analytics;
  engine::Service<RemoteConfig>::Scope remoteConfig;
  engine::Service<Social>::Scope social;
  engine::Service<UrlOpener>::Scope urlOpener;
  engine::Service<NativeBridge>::Scope bridge;
  engine::Service<MobileAds>::Scope ads;
  engine::Service<GameServices>::Scope games;
  engine::Service<ReviewManager>::Scope review;
};

LocalServices::LocalServices(const LocalServicesSetup& setup, const engine::ProjectSettings& project,
                             engine::MainThreadDispatcher& dispatcher, engine::Random& random) {
  PageBuilder::SetHeadless(setup.headless);
  // The ads draw from a generator of their own, seeded from the game's, so a run repeats under
  // the same --seed without the ads shifting the game's own draws.
  adRandom_ = std::make_unique<engine::Random>((std::uint64_t(random.NextUInt()) << 32) | random.NextUInt());
  crash_ = std::make_unique<CrashReporter>(setup.dataDir);
  analytics_ = std::make_unique<LocalAnalytics>(setup.dataDir);
  const std::filesystem::path source = setup.remoteConfigFile.is_absolute() ? setup.remoteConfigFile
                                                                            : setup.dataDir / setup.remoteConfigFile;
  remoteConfig_ = std::make_unique<LocalRemoteConfig>(source, setup.dataDir, dispatcher,
                                                      [] { return engine::Time::unscaledTime(); });
  // The fetch and the dependency check land a fixed game time after they are asked for, so a seeded
  // run repeats frame for frame however fast the worker is.
  remoteConfig_->SettleOnGameTime(project.GetNumber("remoteConfigLatencySeconds").value_or(kRemoteConfigLatency));
  social_ = std::make_unique<LocalSocial>(*analytics_, dispatcher);
  // A headless run never opens a browser; it notes the address in the log instead.
  if (setup.headless) urlOpener_ = std::make_unique<RecordingUrlOpener>();
  else urlOpener_ = std::make_unique<SdlUrlOpener>();
  urlOpener_->SetStorePage(project.GetString("storePage").value_or(""));
  bridge_ = std::make_unique<NativeBridge>(setup.dataDir);
  ads_ = std::make_unique<LocalMobileAds>(AdSettings::FromProject(project), *adRandom_);
  games_ = std::make_unique<LocalGameServices>(GamesSettings::FromProject(project), setup.dataDir);
  review_ = std::make_unique<LocalReviewManager>(ReviewSettings::FromProject(project));

  installed_.reset(new Installed{engine::Service<CrashReporter>::Scope(*crash_), engine::Service<Analytics>::Scope(*analytics_),
                                  engine::Service<RemoteConfig>::Scope(*remoteConfig_), engine::Service<Social>::Scope(*social_),
                                  engine::Service<UrlOpener>::Scope(*urlOpener_), engine::Service<NativeBridge>::Scope(*bridge_),
                                  engine::Service<MobileAds>::Scope(*ads_), engine::Service<GameServices>::Scope(*games_),
                                  engine::Service<ReviewManager>::Scope(*review_)});
  engine::Log::Info("services: local stand-ins (remote configuration from {})", source.string());
}

LocalServices::~LocalServices() {
  // Nobody may reach a service while it is being taken apart; the crash reporter goes last, after
  // the remote configuration has joined the worker that may switch it.
  installed_.reset();
  review_.reset();
  games_.reset();
  ads_.reset();
  social_.reset();
  remoteConfig_.reset();
}

}  // namespace sdk
