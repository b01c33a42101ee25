/*
 * Derives world placement from local values by walking the parent chain on each call; nothing is
 * cached, so moving a parent shows at once in its children. The world setters convert back through
 * the parent and store local values only. SetParent keeps both ends of a link in step, parent_
 * here and children_ in the parent, and the sibling and search methods rely on that.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace cm {

namespace {
// Dividing by a zero scale yields 0 here, so a flattened axis does not put infinities into local
// values.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
}  // namespace

Vector3 Transform::position() const {
  return parent_ ? parent_->LocalToWorld(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) { localPosition_ = parent_ ? parent_->WorldToLocal(p) : p; }

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion q) {
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::LocalToWorld(Vector3 p) const {
  Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
  return parent_ ? parent_->LocalToWorld(local) : local;
}

// Undoes LocalToWorld from the outermost ancestor inwards: subtract position, unrotate, divide by
// scale. For an unrotated root at x 10 with scale 2, local 3 maps to 16, and back as (16 - 10) / 2
// = 3.
Vector3 Transform::WorldToLocal(Vector3 p) const {
  Vector3 inParent = parent_ ? parent_->WorldToLocal(p) : p;
  Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
  return {SafeDiv(v.x, localScale_.x), SafeDiv(v.y, localScale_.y), SafeDiv(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const {
  Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
  return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
  Vector3 r = Quaternion::Inverse(localRotation_) * inParent;
  return {SafeDiv(r.x, localScale_.x), SafeDiv(r.y, localScale_.y), SafeDiv(r.z, localScale_.z)};
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 d = worldPoint - position();
  if (d.sqrMagnitude() > 0.0f) setRotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // Read before parent_ changes, because all three are computed through the current chain.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) parent_->RemoveChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    if (parent_) {
      // Divides out the new parent's scale: world scale 6 under a parent of 2 gives local 3.
      Vector3 ps = parent_->lossyScale();
      localScale_ = {SafeDiv(ws.x, ps.x), SafeDiv(ws.y, ps.y), SafeDiv(ws.z, ps.z)};
    } else {
      localScale_ = ws;
    }
  }
  owner_->RefreshActive();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return owner_->rootIndex();
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::find(c.begin(), c.end(), this));
  // Clamped after the erase, so the size passed by SetAsLastSibling lands at the end: with 4
  // children, 4 becomes 3.
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  // Siblings may share a name: for "a/b", an "a" without a "b" below it does not end the search,
  // and the next "a" is tried.
  for (Transform* c : children_) {
    if (c->owner_->name == head) {
      if (slash == std::string::npos) return c;
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

// A transform counts as its own child, which lets SetParent refuse cycles.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// SetParent removes the child from children_, which is what ends this loop.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr);
}

void Transform::RemoveChild(Transform* t) {
  children_.erase(std::remove(children_.begin(), children_.end(), t), children_.end());
}

}  // namespace cm
