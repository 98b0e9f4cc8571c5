// DebugPanel: the F3 overlay's text: frame time, draw calls and triangles, physics step time, and
// an inspector that walks the scene's objects (F4 next, Shift+F4 previous) and shows the selected
// object's components with their fields as the scene files write them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class GameObject;
class PhysicsWorld;
struct RenderStats;

class DebugPanel {
 public:
  bool visible = false;

  void SelectNext(int step);
  /// The lines to draw this frame.
  std::vector<std::string> Lines(const RenderStats& stats, const PhysicsWorld* physics, float frameMs) const;

 private:
  std::vector<GameObject*> Objects() const;
  Ref<GameObject> selected_;
};

}  // namespace engine
