// vornhaul: the game. Reads the command line, then hands over to the engine's application.
#include "engine/app/application.h"
#include "engine/app/command_line.h"

int main(int argc, char** argv) {
  engine::AppOptions options;
  if (auto exitCode = engine::CommandLine::Parse(argc, argv, options)) return *exitCode;
  engine::Application application(std::move(options));
  return application.Run();
}
