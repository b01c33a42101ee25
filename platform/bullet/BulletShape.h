// BulletShape: the Bullet collision shape of one collider, with its scale baked in.
//
// Boxes and convex hulls have a zero margin: Bullet's default 0.04 inflates them, and a block
// that fits a hole by a hair must pass untouched. A sphere takes the largest scale axis. A mesh
// collider becomes a convex hull of its corners (convex) or a triangle-mesh shape (not convex);
// an empty mesh, or one with no valid triangle, gives no shape. The key records what the shape
// was built from, so the world rebuilds it when any of it changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Collider.h"
#include "platform/math.h"

class btCollisionShape;
class btTriangleMesh;

namespace cm {

class Mesh;

class BulletShape {
 public:
  struct Key {
    Collider::Kind kind = Collider::Kind::Box;
    Vector3 a, b;  // box: center, size; sphere: center, (radius, 0, 0)
    const Mesh* mesh = nullptr;
    uint64_t version = 0;
    size_t counts = 0;
    bool convex = false;
    Vector3 scale;
    bool operator==(const Key& o) const;
  };

  BulletShape();
  ~BulletShape();
  BulletShape(const BulletShape&) = delete;
  BulletShape& operator=(const BulletShape&) = delete;

  /// What `c` would be built from at the world scale `scale`.
  static Key KeyOf(const Collider& c, Vector3 scale);
  /// Builds the shape of `c` from `key`, replacing any earlier one.
  void Build(const Collider& c, const Key& key);

  /// Null when there is nothing to collide with.
  btCollisionShape* shape() const { return shape_.get(); }
  /// The shape's centre in the object's frame, scaled.
  Vector3 offset() const { return offset_; }
  bool built() const { return built_; }
  const Key& key() const { return key_; }

 private:
  /// Drops the points that are no corner of their convex hull (split points along edges, points
  /// on faces, near-twins of a corner); the corners kept are input points, unmoved.
  static void KeepHullCorners(std::vector<Vector3>& pts);

  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btTriangleMesh> triangles_;  // kept alive for a triangle-mesh shape
  Vector3 offset_;
  Key key_;
  bool built_ = false;
};

}  // namespace cm
