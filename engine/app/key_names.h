// KeyNames: the input system's name for an SDL key ("w", "space", "upArrow"), so the window can
// hand physical keys to the action assets' `<Keyboard>/KEY` paths. Empty for keys with no name.
#pragma once

#include <string>

namespace engine {

class KeyNames {
 public:
  static std::string Of(int sdlKeycode);
};

}  // namespace engine
