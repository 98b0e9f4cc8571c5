#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/time.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(Animator, Behaviour) {
  VORNHAUL_FIELD(states);
  VORNHAUL_FIELD(parameterName);
  VORNHAUL_FIELD(blendTime);
  VORNHAUL_FIELD(renderer);
  VORNHAUL_METHOD(SetState);
}

std::int32_t Animator::GetInteger(const std::string& name) const {
  const auto it = parameters_.find(name);
  return it != parameters_.end() ? it->second : 0;
}

const AnimatorState* Animator::currentState() const {
  return current_ >= 0 && std::size_t(current_) < states.size() ? &states[std::size_t(current_)] : nullptr;
}

float Animator::blendWeight() const {
  if (!fading_ || blendTime <= 0.0f) return 1.0f;
  return std::clamp(fadeElapsed_ / blendTime, 0.0f, 1.0f);
}

int Animator::FindState(std::int32_t value) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].parameterValue == value) return int(i);
  return -1;
}

void Animator::Rebind() {
  bones_.clear();
  bound_ = true;
  SkinnedMeshRenderer* skin = renderer.get();
  if (skin == nullptr) skin = gameObject().GetComponent<SkinnedMeshRenderer>();
  if (skin == nullptr) skin = gameObject().GetComponentInChildren<SkinnedMeshRenderer>();
  if (skin != nullptr && skin->mesh && !skin->mesh->data().bones.empty()) {
    skin->BuildSkeleton();
    const std::vector<MeshBone>& meshBones = skin->mesh->data().bones;
    for (std::size_t i = 0; i < meshBones.size() && i < skin->bones.size(); ++i)
      bones_.push_back({AnimationPose::BoneIndex(meshBones[i].name), skin->bones[i], meshBones[i].position, meshBones[i].rotation});
    return;
  }
  // No skinned mesh: whatever hangs below this object is the skeleton, and where it stands now
  // is its bind pose.
  for (Transform* child : transform().children()) {
    child->gameObject().Walk([this](GameObject& object) {
      Transform& t = object.transform();
      bones_.push_back({AnimationPose::BoneIndex(object.name()), Ref<Transform>(&t), t.localPosition(), t.localRotation()});
      return true;
    });
  }
}

int Animator::framesPerPose() const {
  const Transform* focus = detailFocus_.get();
  if (focus == nullptr) return 1;
  const glm::vec3 d = transform().position() - focus->position();
  const float distance2 = glm::dot(d, d);
  if (distance2 > kQuarterRateDistance * kQuarterRateDistance) return 4;
  if (distance2 > kHalfRateDistance * kHalfRateDistance) return 2;
  return 1;
}

void Animator::Update() {
  if (!bound_) Rebind();
  skipped_ += Time::deltaTime();
  // Staggered by the object's slot, so a crowd's far figures do not all pose on the same frame.
  const int every = framesPerPose();
  if (every > 1 && (Time::frameCount() + id().index) % std::uint64_t(every) != 0) return;
  const float dt = skipped_;
  skipped_ = 0.0f;
  const int target = FindState(GetInteger(parameterName));
  if (target >= 0 && target != current_) {
    // The first state starts in place; later changes fade from the pose the bones have now.
    fading_ = current_ >= 0 && blendTime > 0.0f;
    fadeFrom_ = pose_;
    fadeElapsed_ = 0.0f;
    current_ = target;
    stateTime_ = 0.0f;
  }
  const AnimatorState* state = currentState();
  // With no state for the parameter's value the bones keep the pose they have.
  if (state == nullptr || !state->clip) return;
  stateTime_ += dt * state->speed;
  state->clip->Sample(stateTime_, ClipShape{state->stride, state->armSwing}, sampled_);
  if (fading_) {
    fadeElapsed_ += dt;
    const float weight = blendWeight();
    AnimationPose::Blend(fadeFrom_, sampled_, weight, pose_);
    if (weight >= 1.0f) fading_ = false;
  } else {
    // Swapped, not copied: both keep their room for the next frame.
    std::swap(pose_, sampled_);
  }
  Apply();
}

void Animator::Apply() {
  for (const Bone& bone : bones_) {
    Transform* t = bone.transform.get();
    if (t == nullptr) continue;
    const BonePose p = pose_.Get(bone.index);
    t->SetLocalRotation(p.rotation * bone.bindRotation);
    t->SetLocalPosition(bone.bindPosition + p.offset);
  }
}

}  // namespace engine
