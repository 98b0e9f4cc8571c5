// HumanoidGenerator: "humanoid", a low-poly figure in a T-pose for pedestrians, marshals and the
// driver, standing on the origin facing +Z, built from boxes and capsules and skinned to a
// skeleton: hips (root), spine, chest, neck, head, upper_arm/lower_arm/hand and
// upper_leg/lower_leg/foot with _l (-X) and _r (+X). Every vertex follows its part's bone; near
// a joint it blends towards the neighbouring bone, so bends do not tear the mesh.
// Parameters: height (feet to the top of the head), segments (steps around limbs), blend (the
// share of a part's length at each end that blends, 0..0.5).
#pragma once

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class HumanoidGenerator {
 public:
  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  static void Build(float height, int segments, float blend, MeshData& out);
};

}  // namespace engine
