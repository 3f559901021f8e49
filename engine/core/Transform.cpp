/*
 * Stores each node's position, rotation and scale relative to its parent and derives the world
 * matrix and rotation from them on demand. A change marks the node and its subtree dirty, and the
 * next world read goes through Refresh, which brings the ancestors up to date first. World-space
 * setters convert into the parent's space and store local values, while SetParent relinks the tree
 * and can recompute those values to hold the world pose.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Descendants' cached world values include this node's, so they go stale with it. Nothing is
// recomputed here; the version counts markings, not refreshes.
void Transform::MarkSubtreeDirty() const {
  _dirty = true;
  ++_worldVersion;
  for (const Transform* c : _children) c->MarkDirty();
}

void Transform::Refresh() const {
  if (!_dirty) return;
  // Translation * rotation * scale: a point is scaled first, then rotated, then moved.
  Mat4 local = glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation);
  local = glm::scale(local, _localScale);
  if (_parent) {
    // The parent's accessors refresh it first, so the recursion climbs until it meets a clean
    // ancestor or the root.
    _localToWorld = _parent->localToWorldMatrix() * local;
    _worldRotation = glm::normalize(_parent->rotation() * _localRotation);
  } else {
    _localToWorld = local;
    _worldRotation = _localRotation;
  }
  _dirty = false;
}

namespace {
// Memory of destroyed transforms' child lists, for the transforms made after them (capped).
// Never destroyed: objects may still go after static destruction has begun.
constexpr size_t kMostSpareLists = 1024;
std::vector<std::vector<Transform*>>& SpareChildLists() {
  static auto* lists = new std::vector<std::vector<Transform*>>();
  return *lists;
}
}  // namespace

Transform::Transform() {
  if (!SpareChildLists().empty()) {
    _children = std::move(SpareChildLists().back());
    SpareChildLists().pop_back();
  }
}

Transform::~Transform() {
  // Clearing keeps the capacity, so a later constructor takes over an empty list that can grow
  // without allocating.
  _children.clear();
  if (_children.capacity() > 0 && SpareChildLists().size() < kMostSpareLists)
    SpareChildLists().push_back(std::move(_children));
}

// Setting the value already held leaves the cached matrices as they are: they were made from the
// same values, and the subtree below need not be walked.
void Transform::SetLocalScale(const Vec3& s) {
  if (SameBits(s, _localScale)) return;
  _localScale = s;
  MarkDirty();
}

Vec3 Transform::localEulerAngles() const { return Math::EulerAngles(_localRotation); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

Mat4 Transform::localToWorldMatrix() const {
  Refresh();
  return _localToWorld;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  Refresh();
  return Vec3(_localToWorld[3]);
}

// Dereferences the parent unchecked, so call it only on a transform that has one.
void Transform::SetPositionUnderParent(const Vec3& p) { SetLocalPosition(_parent->InverseTransformPoint(p)); }

Quat Transform::rotation() const {
  Refresh();
  return _worldRotation;
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left: under a parent
  // turned 90 degrees about Y, a world turn of 120 stores 30.
  SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

Vec3 Transform::eulerAngles() const { return Math::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(Math::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

// Multiplies scales axis by axis and ignores rotations between levels, so it is approximate when a
// rotated child sits under a non-uniformly scaled parent.
Vec3 Transform::lossyScale() const {
  Vec3 s = _localScale;
  for (const Transform* t = _parent; t; t = t->_parent) s *= t->_localScale;
  return s;
}

Vec3 Transform::forward() const { return rotation() * Math::Forward; }
Vec3 Transform::right() const { return rotation() * Math::Right; }
Vec3 Transform::up() const { return rotation() * Math::Up; }

void Transform::SetForward(const Vec3& direction) { SetRotation(Math::LookRotation(direction, Math::Up)); }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  const Vec3 d = worldPoint - position();
  // A target at this very position gives no direction to face, so the rotation is kept.
  if (glm::length(d) > 1e-9f) SetRotation(Math::LookRotation(d, worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}
Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Transform::InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
// w = 0 drops the translation but keeps scale, unlike points (w = 1); directions are only rotated.
Vec3 Transform::TransformVector(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 0.0f)); }
Vec3 Transform::InverseTransformVector(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 0.0f));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == _parent) return;
  // IsChildOf counts the transform itself, so parenting to itself is refused too.
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // Read before relinking: afterwards these would be computed from the new parent.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  _parent = newParent;
  if (_parent) _parent->_children.push_back(this);
  scene().NoteStructureChange();
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Divides out the new parent's scale: world 6 under a parent of 2 stores 3. An axis where the
    // parent is 0 takes the world value, avoiding a division by zero.
    const Vec3 parentScale = _parent ? _parent->lossyScale() : Vec3(1.0f);
    SetLocalScale(Vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z));
  }
  // Runs last, when links and placement are already final.
  gameObject().RefreshActiveInHierarchy(!gameObject().IsTemplate());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return 0;
  const auto& s = _parent->_children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& s = _parent->_children;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after removal, so the index counts only the other siblings: among four children, 3 or
  // more means last and a negative index means first.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

// Looks at direct children only; among equal names the first in sibling order wins.
Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : _children)
    if (c->gameObject().name == childName) return c;
  return nullptr;
}

}  // namespace engine
