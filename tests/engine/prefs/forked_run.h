// Runs a piece of a test in a forked child under a time limit, for the cases where the fault being
// tested is a hang (a read that never returns) or a write cut short by a resource limit. The child
// reports back a line of text; a child that hangs is killed by its alarm and says so.
#pragma once

#include <functional>
#include <string>

namespace engine {

class ForkedRun {
 public:
  /// What `work` returned in the child, or a description of how the child died ("hung: killed by the
  /// alarm after N s", "killed by signal N", "exited with N").
  static std::string Within(unsigned seconds, const std::function<std::string()>& work);
};

}  // namespace engine
