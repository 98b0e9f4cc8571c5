// CarBodyGenerator: "car_body", a parametric car shell that reads as a car from a distance: a
// lower body cut from a side profile (bumpers, sloped nose, wheel wells) and a narrower cabin with
// sloped windscreen and rear window, glass-coloured with a painted roof. Stands on the ground
// (y = 0 under the wheels), faces +Z. The wheel centres come back as bones named
// wheel_front_left, wheel_front_right, wheel_rear_left and wheel_rear_right (left is -X), where
// the game mounts its wheels.
// Parameters: length, width, height, clearance (ground to the underside), wheelRadius, wheelbase,
// track (between left and right wheel centres), hood, roof, trunk (shares of the length: nose to
// windscreen, the flat roof, tail to rear window), cabin (share of the height above the belt
// line), cabinWidth (share of the width), wells ("arch" or "flat"), archSegments, paint, glass.
#pragma once

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class CarBodyGenerator {
 public:
  static void Generate(const Json& params, MeshData& out, ReadContext& context);
};

}  // namespace engine
