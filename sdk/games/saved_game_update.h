// SavedGameUpdate: what a commit changes in a saved game's metadata besides its data: the played
// time, the description and the cover picture (PNG bytes). Fields left empty keep their value.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct SavedGameUpdate {
  std::optional<std::chrono::milliseconds> playedTime;
  std::optional<std::string> description;
  std::optional<std::vector<std::uint8_t>> coverImagePng;
};

}  // namespace sdk
