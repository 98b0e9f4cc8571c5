// LatheGenerator: "lathe", a 2-D profile turned about the Y axis (barrels with bulge, lamp posts,
// bollards, vases). Parameters: profile (list of [distance from the axis, height], walked from
// bottom to top so the axis lies on its left; start and end on the axis for a closed solid),
// segments (steps around), smoothAngle (degrees; profile corners sharper than this stay hard).
#pragma once

#include <glm/vec2.hpp>

#include <vector>

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class LatheGenerator {
 public:
  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  /// The profile must not repeat a point.
  static void Build(const std::vector<glm::vec2>& profile, int segments, float smoothAngleDegrees, MeshBuilder& builder);
};

}  // namespace engine
