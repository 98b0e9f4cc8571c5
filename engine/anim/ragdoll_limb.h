// RagdollLimb: one limb of a ragdoll: the body that falls and the bone of the figure it carries.
// The limb object stands where its bone stands in the bind pose, turned as the bone is; its
// collider's centre and size give the limb its shape.
#pragma once

#include "engine/core/ref.h"

namespace engine {

class Rigidbody;
class Transform;

struct RagdollLimb {
  Ref<Rigidbody> body;
  Ref<Transform> bone;
};

}  // namespace engine
