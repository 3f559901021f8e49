#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Aligned to a cache line, with what moving an object reads and writes (its parent, its local
// position, the stale flag of its matrices) in the first line, beside the component's own flags.
class alignas(64) Transform final : public Component {
 public:
  // ---- local placement (relative to the parent) ----
  Vec3 localPosition() const { return _localPosition; }
  void SetLocalPosition(const Vec3& p) {
    if (SameBits(p, _localPosition)) return;
    _localPosition = p;
    MarkDirty();
  }
  Quat localRotation() const { return _localRotation; }
  void SetLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    if (SameBits(n, _localRotation)) return;
    _localRotation = n;
    MarkDirty();
  }
  Vec3 localScale() const { return _localScale; }
  void SetLocalScale(const Vec3& s);
  /// Local rotation as Euler degrees (z, then x, then y), each in [0, 360).
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  // ---- world placement ----
  Vec3 position() const;
  void SetPosition(const Vec3& p) {
    if (_parent) {
      SetPositionUnderParent(p);
    } else {
      SetLocalPosition(p);
    }
  }
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  /// World scale as the product of the scales up the hierarchy (exact without rotated skew).
  Vec3 lossyScale() const;
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const;  // world +Z of this object
  Vec3 right() const;    // world +X
  Vec3 up() const;       // world +Y
  /// Turns the object so that its forward is `direction` (world up kept as up).
  void SetForward(const Vec3& direction);
  /// Turns the object so that its forward points at `worldPoint`.
  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Math::Up);
  void Translate(const Vec3& worldOffset) { SetPosition(position() + worldOffset); }
  /// Rotates by Euler degrees about the object's own axes.
  void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(_localRotation * Math::Euler(eulerDegrees)); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;  // rotation only
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Vec3 TransformVector(const Vec3& local) const;     // rotation and scale
  Vec3 InverseTransformVector(const Vec3& world) const;

  // ---- hierarchy ----
  Transform* parent() const { return _parent; }
  /// Moves this object under `newParent` (nullptr = scene root). With worldPositionStays the
  /// world placement is kept; otherwise the local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  /// True when `other` is this transform or one of its ancestors.
  bool IsChildOf(const Transform& other) const;
  Transform& root();
  /// The first direct child with this name, or nullptr.
  Transform* Find(std::string_view childName) const;

  Transform();
  ~Transform() override;

  template <class V>
  void Reflect(V& v) {
    v("localPosition", _localPosition);
    v("localRotation", _localRotation);
    v("localScale", _localScale);
  }
  /// Marks the cached world matrices of this subtree stale (after a reflected write).
  void MarkDirty() const {
    if (!_dirty) MarkSubtreeDirty();  // a stale node's whole subtree is already stale
  }
  /// A number that changes whenever the world placement may have changed since it was last read
  /// (the matrices went stale): what is worked out from the placement can be kept while it stays.
  uint32_t worldVersion() const { return _worldVersion; }

 private:
  friend class Scene;
  friend class GameObject;
  void Refresh() const;
  void MarkSubtreeDirty() const;
  void SetPositionUnderParent(const Vec3& p);
  // The very same bits: a value written again changes nothing (unlike ==, which takes -0 for 0).
  // Compared word by word, so that it compiles to a few loads and no call.
  template <class V>
  static bool SameBits(const V& a, const V& b) {
    static_assert(sizeof(V) % sizeof(uint32_t) == 0);
    constexpr size_t kWords = sizeof(V) / sizeof(uint32_t);
    uint32_t x[kWords];
    uint32_t y[kWords];
    std::memcpy(x, &a, sizeof(V));
    std::memcpy(y, &b, sizeof(V));
    uint32_t differ = 0;
    for (size_t i = 0; i < kWords; ++i) differ |= x[i] ^ y[i];
    return differ == 0;
  }

  Transform* _parent = nullptr;
  Vec3 _localPosition{0.0f};
  mutable bool _dirty = true;
  Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 _localScale{1.0f};
  mutable uint32_t _worldVersion = 0;
  std::vector<Transform*> _children;

  mutable Mat4 _localToWorld{1.0f};
  mutable Quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
