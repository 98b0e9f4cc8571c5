// Fuzzes the input action assets: any bytes either load as an asset whose maps can be switched on
// and looked up and updated from the devices, or are refused with a message; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"
#include "engine/input/input_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto asset = engine::InputActionAsset::Parse(text, "input/Fuzz.json");
  if (!asset) {
    if (std::string(asset.error().what()).empty()) std::abort();
    return 0;
  }
  static engine::InputSystem input;
  engine::InputActionAsset& loaded = **asset;
  loaded.Enable();
  for (const auto& map : loaded.maps()) {
    if (loaded.FindMap(map->name()) == nullptr) std::abort();
    for (const auto& action : map->actions()) {
      // Every action is found by its map's name and its own, as the game's scripts name them.
      if (loaded.FindAction(map->name() + "/" + action->name()) == nullptr) std::abort();
      if (!action->enabled()) std::abort();
    }
  }
  loaded.Update(input);
  for (engine::InputAction* action : loaded.actions()) {
    action->ReadFloat();
    action->WasPerformedThisFrame();
  }
  loaded.Disable();
  return 0;
}
