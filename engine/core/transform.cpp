/*
 * Keeps the parent and child links of game objects and works out world poses from local ones on
 * demand. Setters turn world values into local ones under the parent and call MarkDirty, which
 * marks the subtree and queues watched transforms; matrix, position and rotation readers go
 * through Refresh, which brings the ancestors up to date first. Both sides share one rule: nothing
 * below a dirty transform is clean. SetParent also carries the whole subtree into the new parent's
 * scene.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

// The copy takes the local pose but not the parent, the children or the watcher, so no list has to
// know of it yet.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() {
  if (changes_ != nullptr) Dequeue();
}

// The last of the list takes its place; the watcher sorts what it takes by its own order.
void Transform::Dequeue() {
  if (!queued_) return;
  queued_ = false;
  std::vector<Transform*>& list = *changes_;
  if (changeSlot_ >= list.size() || list[changeSlot_] != this) {
    std::erase(list, this);  // the watcher rearranged its list: the slow way, still right
    return;
  }
  // With A, B, C, D queued and B leaving from slot 1, D moves there: A, D, C.
  Transform* last = list.back();
  list[changeSlot_] = last;
  last->changeSlot_ = changeSlot_;
  list.pop_back();
}

void Transform::Watch(std::vector<Transform*>& changes) {
  if (changes_ == &changes) return;
  if (changes_ != nullptr) {
    Log::Error("'{}' is watched for changes by two systems; the first keeps it", name());
    return;
  }
  changes_ = &changes;
  // What it is now is news to the watcher.
  queued_ = true;
  changeSlot_ = changes.size();
  changes.push_back(this);
}

void Transform::Unwatch() {
  if (changes_ == nullptr) return;
  Dequeue();
  changes_ = nullptr;
}

// Clearing queued_ lets the next change append this again; the entry itself stays in the list,
// which is the watcher's to empty.
void Transform::TakeChange() const {
  queued_ = false;
  Refresh();
}

// ---- hierarchy ----

void Transform::DetachFromParent() {
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
  } else if (Scene* scene = gameObject().scene_) {
    scene->RemoveRoot(&gameObject());
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("'{}' cannot be parented to '{}', which is inside it", name(), parent->name());
    return;
  }
  // Read before the links change, since afterwards these would be worked out under the new parent.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();

  Scene* scene = gameObject().scene_;
  DetachFromParent();
  if (parent != nullptr) {
    parent_ = parent;
    parent->children_.push_back(this);
    scene = parent->gameObject().scene_;
  } else if (scene != nullptr) {
    scene->AddRoot(&gameObject());
  }
  // Descendants store the scene too, so the whole subtree is rewritten when it crosses from one
  // scene to another.
  if (scene != gameObject().scene_) {
    gameObject().Walk([&](GameObject& go) {
      go.scene_ = scene;
      return true;
    });
  }

  if (worldPositionStays) {
    if (parent_ != nullptr) {
      // Under an unturned, unscaled parent at (10, 0, 0), a child at world (12, 0, 0) gets local
      // (2, 0, 0).
      localPosition_ = glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(worldPosition, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRotation);
      localScale_ = worldScale / parent_->lossyScale();
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  MarkDirty();
  // Comes last because it may run callbacks, which then see the final links and pose. A new parent
  // can change whether the object is active.
  if (Runtime* runtime = Runtime::Get()) runtime->lifecycle().RefreshActive(gameObject());
}

// Follows the path one name at a time: "Arm/Hand" finds Arm among the children, then Hand among
// Arm's. The first child of a name is taken without going back, so a second Arm that holds the
// Hand is not tried. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children_) {
      if (child->name() == part) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

std::size_t Transform::GetSiblingIndex() const {
  const auto& siblings = parent_ != nullptr ? parent_->children_ : std::vector<Transform*>{};
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? 0 : static_cast<std::size_t>(it - siblings.begin());
}

// The index counts after this is taken out: in A, B, C moving A to 2 gives B, C, A, and a larger
// index also means the end. Roots are left alone.
void Transform::SetSiblingIndex(std::size_t index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

// The walk starts at this, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

// ---- pose ----

void Transform::MarkDirty() {
  version_ = nextVersion_++;
  dirty_ = true;
  if (changes_ != nullptr && !queued_) {
    queued_ = true;
    changeSlot_ = changes_->size();
    changes_->push_back(this);
  }
  // A dirty transform's descendants are all dirty already, so the walk stops at them.
  // (A reader that saw a dirty transform's version has not read its pose yet, so no bump is lost.)
  for (Transform* child : children_)
    if (!child->dirty_) child->MarkDirty();
}

void Transform::Refresh() const {
  if (!dirty_) return;
  // Translation × rotation × scale, written out: the rotation's columns scaled, the position as
  // the last column. A horde poses thousands of bones a frame, so the two products saved count.
  glm::mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1.0f);
  if (parent_ != nullptr) {
    // The parent comes first, so a clean transform has clean ancestors; MarkDirty relies on this
    // when it stops at dirty children.
    parent_->Refresh();
    world_ = parent_->world_ * local;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::position() const {
  Refresh();
  return glm::vec3(world_[3]);
}

glm::quat Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ != nullptr ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1.0f)) : p;
  MarkDirty();
}

void Transform::SetRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(parent_ != nullptr ? glm::inverse(parent_->rotation()) * q : q);
  MarkDirty();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

// Multiplies the local scales up the chain, axis by axis and without regard to rotation, on every
// call: 3 under a parent of 2 gives 6.
glm::vec3 Transform::lossyScale() const {
  return parent_ != nullptr ? parent_->lossyScale() * localScale_ : localScale_;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  Refresh();
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 direction = target - position();
  // A target within a millionth of a unit gives no usable direction, so the rotation stays as it
  // was.
  if (glm::dot(direction, direction) < 1e-12f) return;
  direction = glm::normalize(direction);
  glm::vec3 up = worldUp;
  // Looking along the up axis leaves no sideways axis to build from; 0.9999 is the cosine of about
  // 0.8 degrees.
  if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  SetRotation(glm::quatLookAtLH(direction, up));
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Applied to a vector, the turn about z comes first, then x, then y; QuatToEuler takes the same
  // order apart.
  return qy * qx * qz;
}

// Pitch lies between -90 and 90 before wrapping, so angles can return in another form: (100, 0, 0)
// reads back as (80, 180, 180), the same rotation.
glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  // The pitch from its sine and cosine both: asin alone loses a fifth of a degree near straight up
  // or down (a barrel lying on its side), so a scene read and written again would not come back.
  float x = std::atan2(sx, std::hypot(m[0][1], m[1][1]));
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: only the sum of y and z matters; keep z at 0.
    y = std::atan2(-m[0][2], m[0][0]);
    // With z at 0, y takes the whole turn: (90, 30, 10) comes back as (90, 20, 0), the same
    // rotation.
    z = 0.0f;
  }
  // fmod keeps the sign, so -30 stays -30 and the added turn makes it 330.
  auto wrap = [](float deg) {
    float w = std::fmod(deg, 360.0f);
    return w < 0.0f ? w + 360.0f : w;
  };
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  return {wrap(d.x), wrap(d.y), wrap(d.z)};
}

}  // namespace engine
