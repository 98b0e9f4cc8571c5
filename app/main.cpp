// vornhaul: the game. Reads the command line, starts the outside services' local stand-ins with
// the engine's application, and runs it.
#include <memory>

#include "engine/app/application.h"
#include "engine/app/command_line.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/reflect/content.h"
#include "sdk/services/local_services.h"

int main(int argc, char** argv) {
  engine::AppOptions options;
  if (auto exitCode = engine::CommandLine::Parse(argc, argv, options)) return *exitCode;
  // Declared before the application, so it is still there when the application's ending takes the
  // services down (while the world they post to stands).
  std::unique_ptr<sdk::LocalServices> services;
  engine::Application application(std::move(options));
  application.OnStarted([&](engine::Application& app) {
    sdk::LocalServicesSetup setup;
    setup.dataDir = app.dataDirectory();
    setup.remoteConfigFile = app.content()->project().GetString("remoteConfigSource").value_or("remote_config.json");
    setup.headless = app.options().headless;
    services = std::make_unique<sdk::LocalServices>(setup, app.content()->project(), app.runtime().dispatcher(),
                                                    engine::Random::global());
  });
  application.OnStopping([&](engine::Application&) { services.reset(); });
  return application.Run();
}
