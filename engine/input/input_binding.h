// InputBinding: one entry of a map's "bindings" list as the asset holds it, kept so that tools and
// tests can see what an asset says. The resolved form an action reads each frame is BoundControl.
#pragma once

#include <string>

namespace engine {

struct InputBinding {
  std::string name;
  std::string id;
  std::string path;
  std::string interactions;
  std::string processors;
  std::string groups;
  std::string action;
  bool isComposite = false;
  bool isPartOfComposite = false;
};

}  // namespace engine
