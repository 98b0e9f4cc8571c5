/*
 * Turns car proportions into a body mesh with four wheel bones. Generate reads the parameters,
 * rejects combinations that cannot fit together, then draws two outlines in the side view, lower
 * body and cabin. AddSideShape extrudes each across the width and appends it to one local shell,
 * body first, because the colouring tells the two apart by vertex index. The finished shell is
 * merged into the output last.
 */
#include "engine/render/car_body_generator.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/reflect/read_context.h"
#include "engine/render/extrusion_generator.h"
#include "engine/render/mesh_params.h"

namespace engine {
namespace {
// Opens a scope for the field so that the failure is reported against that parameter. It is marked
// noreturn because Fail does not come back, so the checks in Generate need no return of their own.
[[noreturn]] void FailAt(ReadContext& context, const char* field, const std::string& message) {
  ReadContext::FieldScope scope(context, field);
  context.Fail(message);
}

// The extrusions are drawn in the side view, (z, y), and pushed out across the car's width.
void AddSideShape(const std::vector<glm::vec2>& outline, float width, MeshData& into, MeshData& piece, ReadContext& context) {
  MeshBuilder builder(piece);
  if (!ExtrusionGenerator::Build(outline, width, true, builder))
    context.Fail("these proportions give a side profile that crosses itself");
  // -90 degrees about Y takes the outline's x onto +Z (forward).
  MeshBuilder::Transform(piece, glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 1, 0)), glm::vec3(0.0f));
  // The piece stays filled after the append; Generate reads its vertex count to find where the
  // cabin starts.
  into.Append(piece);
}
}  // namespace

void CarBodyGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'car_body' generator", params, context);
  const float length = p.Float("length", 4.6f, 1.0f, 30.0f);
  const float width = p.Float("width", 1.8f, 0.5f, 10.0f);
  const float height = p.Float("height", 1.45f, 0.5f, 10.0f);
  const float clearance = p.Float("clearance", 0.16f, 0.0f, height * 0.5f);
  const float wheelRadius = p.Float("wheelRadius", 0.33f, 0.05f, 5.0f);
  const float wheelbase = p.Float("wheelbase", 2.7f, 0.2f, 30.0f);
  // The default follows the width: 1.8 gives a track of 1.55.
  const float track = p.Float("track", width - 0.25f, 0.1f, width);
  const float hood = p.Float("hood", 0.28f, 0.0f, 0.9f);
  const float roof = p.Float("roof", 0.3f, 0.0f, 0.9f);
  const float trunk = p.Float("trunk", 0.2f, 0.0f, 0.9f);
  const float cabin = p.Float("cabin", 0.38f, 0.1f, 0.8f);
  const float cabinWidth = p.Float("cabinWidth", 0.86f, 0.3f, 1.0f);
  const std::string wells = p.Choice("wells", "arch", {"arch", "flat"});
  const int archSegments = p.Int("archSegments", 8, 2, 64);
  const glm::vec4 paint = p.Color("paint", {0.7f, 0.08f, 0.06f, 1.0f});
  const glm::vec4 glass = p.Color("glass", {0.08f, 0.1f, 0.13f, 1.0f});
  p.Finish();

  const float front = length * 0.5f;
  const float rear = -front;
  // Height of the line where body meets cabin: 1.45 * (1 - 0.38) = 0.899 with the defaults.
  const float belt = height * (1.0f - cabin);
  const float gap = wheelRadius * 0.18f;
  // The well is 18% larger than the wheel: radius 0.33 gives 0.3894, so its top is at 0.33 +
  // 0.3894 = 0.7194, below the belt.
  const float arch = wheelRadius + gap;
  if (wheelRadius + arch >= belt - 0.02f) FailAt(context, "wheelRadius", "the wheel wells would reach the belt line");
  // Also keeps the arcsine below in its domain: drop / arch stays under 0.9 here, and cannot go
  // below -1 / 1.18 since clearance is not negative.
  if (clearance >= wheelRadius + arch * 0.9f) FailAt(context, "clearance", "the body would float above its wheel wells");
  if (wheelbase * 0.5f + arch > front - 0.1f) FailAt(context, "wheelbase", "the wheels do not fit inside the length");
  // Share of the length left for the two sloped windows: 1 - 0.28 - 0.3 - 0.2 = 0.22 by default.
  const float windows = 1.0f - hood - roof - trunk;
  if (windows < 0.05f) FailAt(context, "roof", "hood, roof and trunk leave no room for the windscreen and rear window");

  // Lower body, walked counter-clockwise in (z, y): along the underside front-wards, notching a
  // well at each axle, up the nose, back along the belt line and down the tail.
  std::vector<glm::vec2> body = {{rear + 0.06f, clearance}};
  // The rear axle comes first because the underside is walked towards +Z; the other order would
  // make the outline cross itself.
  for (const float axle : {-wheelbase * 0.5f, wheelbase * 0.5f}) {
    if (wells == "arch") {
      const float drop = clearance - wheelRadius;
      // The arc starts and ends where the well's circle meets the underside. With the defaults
      // drop is -0.17, so the angle runs from about 206 degrees, behind the axle, over the top to
      // about -26 degrees in front of it.
      const float from = glm::pi<float>() - std::asin(drop / arch);
      const float to = std::asin(drop / arch);
      for (int i = 0; i <= archSegments; ++i) {
        const float angle = from + (to - from) * float(i) / float(archSegments);
        body.push_back({axle + arch * std::cos(angle), wheelRadius + arch * std::sin(angle)});
      }
    } else {
      const float top = wheelRadius + arch * 0.75f;
      body.insert(body.end(), {{axle - arch, clearance}, {axle - arch, top}, {axle + arch, top}, {axle + arch, clearance}});
    }
  }
  const float nose = std::min(0.25f, length * 0.06f);
  body.insert(body.end(), {{front - 0.06f, clearance},
                           {front, clearance + 0.18f * (belt - clearance)},
                           {front - 0.02f, belt - 0.12f * (belt - clearance)},
                           {front - nose, belt},
                           {rear + nose * 0.5f, belt},
                           {rear, belt - 0.1f * (belt - clearance)},
                           {rear, clearance + 0.15f * (belt - clearance)}});

  // Cabin: sits a little into the body so no crack shows along the belt line.
  const float screenBase = front - hood * length;
  const float rearBase = rear + trunk * length;
  // The windscreen takes 60% of the window share and the rear window what remains. By default the
  // roof runs from z = 0.405 back to -0.975, and the rear window from there to -1.38.
  const float roofFront = screenBase - 0.6f * windows * length;
  const float roofRear = roofFront - roof * length;
  const float sill = belt - 0.02f;
  const std::vector<glm::vec2> cab = {{rearBase, sill}, {screenBase, sill}, {roofFront, height}, {roofRear, height}};

  MeshData shell, lower, upper;
  AddSideShape(body, width, shell, lower, context);
  // Paints the body before the cabin joins the shell; the loop below then colours only the cabin's
  // vertices.
  MeshBuilder::Paint(shell, paint);
  AddSideShape(cab, width * cabinWidth, shell, upper, context);
  // Cabin vertices start at the lower body's count. Those whose normal points almost straight up
  // are the roof and get paint; the sides and sloped windows become glass.
  for (std::size_t v = lower.positions.size(); v < shell.positions.size(); ++v)
    shell.colors[v] = shell.normals[v].y > 0.9f ? paint : glass;

  const char* names[] = {"wheel_front_left", "wheel_front_right", "wheel_rear_left", "wheel_rear_right"};
  for (int i = 0; i < 4; ++i) {
    MeshBone wheel;
    wheel.name = names[i];
    // Even indices are left and the first two are front, matching the order of names. The centre
    // is one wheel radius up, so the wheel touches y = 0: index 0 lands at (-0.775, 0.33, 1.35) by
    // default.
    wheel.position = {(i % 2 == 0 ? -0.5f : 0.5f) * track, wheelRadius, (i < 2 ? 0.5f : -0.5f) * wheelbase};
    shell.bones.push_back(wheel);
  }
  MeshBuilder::Merge(out, shell);
}

}  // namespace engine
