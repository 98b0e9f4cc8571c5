// LevelBuilder: the level-building operations of vornhaul-scene. It opens a scene the way a level
// maker's tool does (its objects active, none of their callbacks run), runs one operation of the
// scene's zombie placement tool on it, and gives back the scene in canonical form with a line of
// what changed. The file is the caller's to write.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/json.h"

namespace engine {
class Content;
class Runtime;
}  // namespace engine

namespace tools {

class LevelBuilder {
 public:
  enum class Operation { kGetZombies, kSpawnZombieDots, kSpawnInEditor, kSelectNonSimple, kFixName, kRecordObjects };

  /// The operation a subcommand names, if it names one.
  static std::optional<Operation> Named(std::string_view subcommand);

  LevelBuilder(engine::Runtime& runtime, engine::Content& content) : runtime_(runtime), content_(content) {}

  /// Runs `operation` on the scene `name`; false after saying why on `err` (a scene without a
  /// placement tool, a scene that does not load). On success `written` is the scene to store and
  /// `out` has had the counts.
  bool Run(Operation operation, const std::string& name, std::ostream& out, std::ostream& err, engine::Json& written);

 private:
  engine::Runtime& runtime_;
  engine::Content& content_;
};

}  // namespace tools
