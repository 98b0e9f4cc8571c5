/*
 * Chooses the data directory from the first source that has a value, and creates it on request;
 * Resolve itself touches no directory.
 */
#include "engine/core/data_directory.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

// A variable that is set but empty counts as unset, so the next source is tried.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path DataDirectory::Resolve(const std::string& commandLineValue) {
  if (!commandLineValue.empty()) return std::filesystem::absolute(commandLineValue);
  if (const char* dir = NonEmptyEnv("VORNHAUL_DATA_DIR")) return std::filesystem::absolute(dir);
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "vornhaul";
  if (const char* home = NonEmptyEnv("HOME")) return std::filesystem::path(home) / ".local/share/vornhaul";
  return std::filesystem::absolute(".vornhaul");
}

bool DataDirectory::Ensure(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error code is tested, not the returned bool, which is also false when the directory
  // already exists. This overload reports file system errors through ec instead of throwing.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Log::Error("cannot create the data directory {}: {}", dir.string(), ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
