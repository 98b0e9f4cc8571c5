// MeshGenerators: the generators a mesh file can name ("box", "terrain", "car_body", ...), each a
// function that reads its parameters and adds its geometry. The engine's own are always there;
// the game may register more.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/json.h"
#include "engine/render/mesh_data.h"

namespace engine {

class ReadContext;

class MeshGenerators {
 public:
  /// Reads `params` (the generator's own keys only) and appends to `out`; errors through `context`.
  using Function = std::function<void(const Json& params, MeshData& out, ReadContext& context)>;

  /// Adds or replaces a generator.
  static void Register(const std::string& name, Function function);
  static const Function* Find(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace engine
