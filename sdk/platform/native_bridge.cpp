/*
 * Stores the data directory as normalised text without trailing slashes, keeping a lone "/" for
 * the root.
 */
#include "sdk/platform/native_bridge.h"

#include <utility>

namespace sdk {

NativeBridge::NativeBridge(std::filesystem::path dataDir) : prefsDirectory_(dataDir.lexically_normal().string()) {
  while (prefsDirectory_.size() > 1 && prefsDirectory_.back() == '/') prefsDirectory_.pop_back();
}

std::string NativeBridge::PrefsFile() const { return prefsDirectory_; }

}  // namespace sdk
