// LocalServices: every outside service the game talks to, as the local stand-ins that work on
// this machine, made together at start-up and each installed (Analytics::Get(),
// MobileAds::Get(), ...) for game code to find. Headless runs open no address and complete their
// pages by themselves. Destroyed, it ends every installation before its parts go.
#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class MainThreadDispatcher;
class ProjectSettings;
class Random;
}  // namespace engine

namespace sdk {

class CrashReporter;
class LocalAnalytics;
class LocalGameServices;
class LocalMobileAds;
class LocalRemoteConfig;
class LocalReviewManager;
class LocalSocial;
class NativeBridge;
class UrlOpener;

struct LocalServicesSetup {
  std::filesystem::path dataDir;
  /// Where remote configuration is fetched from; relative paths are under the data dir.
  std::filesystem::path remoteConfigFile;
  bool headless = false;
};

class LocalServices {
 public:
  /// The settings come from content/project.json (ad unit ids, fill rate, store page, ...). The
  /// dispatcher must outlive this object; `random` seeds the ads' own generator.
  LocalServices(const LocalServicesSetup& setup, const engine::ProjectSettings& project,
                engine::MainThreadDispatcher& dispatcher, engine::Random& random);
  ~LocalServices();
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  CrashReporter& crashReporter() { return *crash_; }
  LocalAnalytics& analytics() { return *analytics_; }
  LocalRemoteConfig& remoteConfig() { return *remoteConfig_; }
  LocalSocial& social() { return *social_; }
  UrlOpener& urlOpener() { return *urlOpener_; }
  NativeBridge& nativeBridge() { return *bridge_; }
  LocalMobileAds& ads() { return *ads_; }
  LocalGameServices& gameServices() { return *games_; }
  LocalReviewManager& review() { return *review_; }

 private:
  std::unique_ptr<engine::Random> adRandom_;
  std::unique_ptr<CrashReporter> crash_;
  std::unique_ptr<LocalAnalytics> analytics_;
  std::unique_ptr<LocalRemoteConfig> remoteConfig_;
  std::unique_ptr<LocalSocial> social_;
  std::unique_ptr<UrlOpener> urlOpener_;
  std::unique_ptr<NativeBridge> bridge_;
  std::unique_ptr<LocalMobileAds> ads_;
  std::unique_ptr<LocalGameServices> games_;
  std::unique_ptr<LocalReviewManager> review_;
  // Their installations (Analytics::Get(), ...), ended first so nobody reaches a part being taken apart.
  struct Installed;
  std::unique_ptr<Installed> installed_;
};

}  // namespace sdk
