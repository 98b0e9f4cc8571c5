// HumanoidGenerator: "humanoid", a low-poly figure in a T-pose for pedestrians, marshals and the
// driver, standing on the origin facing +Z, built from boxes and capsules and skinned to a
// skeleton: hips (root), spine, chest, neck, head, upper_arm/lower_arm/hand and
// upper_leg/lower_leg/foot with _l (-X) and _r (+X). Every vertex follows its part's bone; near
// a joint it blends towards the neighbouring bone, so bends do not tear the mesh.
// Parameters: height (feet to the top of the head), segments (steps around limbs), rings (steps
// over each rounded end of a limb: a far figure needs one), blend (the share of a part's length at
// each end that blends, 0..0.5); the build: bulk (girth of body and
// limbs, the shoulders and hips set apart with it) and legs (leg length against the body's); and
// the clothes, as vertex colours: skin, shirt, trousers, shoes, with sleeves (0 bare arms, 1 short,
// 2 long) and shorts (bare shins). Without any colour the figure is left unpainted.
#pragma once

#include <glm/vec4.hpp>

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class HumanoidGenerator {
 public:
  /// How a figure is built and dressed; the defaults are the plain 1.8 m adult, unpainted.
  struct Figure {
    float height = 1.8f;
    int segments = 8;
    int rings = 3;
    float blend = 0.2f;
    float bulk = 1.0f;
    float legs = 1.0f;
    bool painted = false;
    glm::vec4 skin{1.0f};
    glm::vec4 shirt{1.0f};
    glm::vec4 trousers{1.0f};
    glm::vec4 shoes{1.0f};
    int sleeves = 2;
    bool shorts = false;
  };

  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  static void Build(float height, int segments, float blend, MeshData& out);
  static void Build(const Figure& figure, MeshData& out);
};

}  // namespace engine
