// Transform: where an object is. Local position, rotation and scale under a parent, world values
// derived on demand and cached. Axes: +X right, +Y up, +Z forward (left-handed, as drawn).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);
  ~Transform() override;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents (null: to the scene root). With worldPositionStays the world pose is kept, else
  /// the local values are. Refuses a parent inside its own subtree.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  /// A direct child by name; "a/b" walks down one level per part.
  Transform* Find(std::string_view path) const;
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

  // Local pose.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World pose.
  glm::vec3 position() const;
  glm::quat rotation() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;
  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }
  void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }
  /// Turns so that forward points at `target`, keeping `worldUp` as close to up as it can.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  /// Bumped whenever the world pose of this transform changes (its own or an ancestor's), so
  /// systems that mirror transforms (physics, rendering) can tell what moved.
  std::uint64_t version() const { return version_; }

  /// For the one system that mirrors poses into a world of its own (the physics): while watched,
  /// the transform puts itself on `changes` the first time its world pose changes after the system
  /// took it off with TakeChange, so a step looks only at what moved. Unwatch takes it off the
  /// list; it does nothing on a transform nobody watches.
  void Watch(std::vector<Transform*>& changes);
  void Unwatch();
  /// The watcher takes the transform off its list: the pose is brought up to date, and the next
  /// change puts it on again.
  void TakeChange() const;

  /// Unity-style Euler angles in degrees: rotation applied about Z, then X, then Y.
  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

 private:
  friend class GameObject;
  friend class Runtime;
  void MarkDirty();
  void Refresh() const;
  void DetachFromParent();
  void Dequeue();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t version_ = 0;
  mutable bool dirty_ = true;
  // A moved transform's descendants are dirty until read, and MarkDirty stops at dirty ones; so
  // every watched transform that is dirty is on its watcher's list, and TakeChange reads the pose.
  std::vector<Transform*>* changes_ = nullptr;
  mutable bool queued_ = false;
  // Where on the watcher's list it stands while queued, so it leaves in one step: a level freed
  // before its first physics step has every collider's transform on the list.
  std::size_t changeSlot_ = 0;
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  static inline std::uint64_t nextVersion_ = 1;
};

}  // namespace engine
