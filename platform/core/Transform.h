// Transform: the placement of a scene object in its parent's frame, and the hierarchy.
//
// World values are derived from the parent chain on demand (hierarchies here are shallow).
// Re-parenting through SetParent keeps the world placement unless asked otherwise.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/math.h"

namespace cm {

class SceneObject;

class Transform : public Object {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject* sceneObject() const { return owner_; }

  // Local values.
  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) { localRotation_ = q.normalized(); }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) { localScale_ = s; }
  Vector3 localAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

  // World values.
  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
  /// Product of the scales up the chain (exact without rotated non-uniform scale).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setForward(Vector3 f) { setRotation(Quaternion::LookRotation(f)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 LocalToWorld(Vector3 p) const;
  Vector3 WorldToLocal(Vector3 p) const;
  /// Rotation only.
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  /// Rotation and scale.
  Vector3 TransformVector(Vector3 v) const;
  Vector3 InverseTransformVector(Vector3 v) const;

  void Translate(Vector3 d) { setPosition(position() + d); }  ///< in world space
  void Rotate(Vector3 euler) { setLocalRotation(localRotation_ * Quaternion::Euler(euler)); }
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Keeps the world placement when worldPositionStays is true.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Direct child by name, or a path "a/b".
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* other) const;
  void DetachChildren();

 private:
  friend class SceneObject;
  friend class Scene;
  void RemoveChild(Transform* t);

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
};

}  // namespace cm
