// Fuzzes the remote-configuration reader on the text of the file: any bytes either read as a set of
// values every reading of which works, or are refused with a reason naming the file; nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sdk/remote_config/local_remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sdk::RemoteConfig::Values values;
  std::string error;
  const auto status = sdk::LocalRemoteConfig::ParseText(text, "remote_config.json", values, error);
  if (status != sdk::LocalRemoteConfig::ReadStatus::kRead) {
    if (status != sdk::LocalRemoteConfig::ReadStatus::kBroken || error.find("remote_config.json") == std::string::npos ||
        !values.empty())
      std::abort();
    return 0;
  }
  for (const auto& [key, value] : values) {
    if (value.source() != sdk::RemoteConfigValue::Source::kRemote) std::abort();
    (void)value.DoubleValue();
    (void)value.StringValue();
  }
  return 0;
}
