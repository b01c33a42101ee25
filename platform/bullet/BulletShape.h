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

#include "platform/math/math.h"
#include "platform/math/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

class btCollisionShape;
class btTriangleMesh;

namespace cm {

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
    bool operator==(const Key& o) const {
      return kind == o.kind && Vector3::Exactly(a, o.a) && Vector3::Exactly(b, o.b) && mesh == o.mesh &&
             version == o.version && counts == o.counts && convex == o.convex && Vector3::Exactly(scale, o.scale);
    }
  };

  BulletShape();
  ~BulletShape();
  BulletShape(const BulletShape&) = delete;
  BulletShape& operator=(const BulletShape&) = delete;

  /// What `c` would be built from at the world scale `scale`. Asked of every collider at every
  /// step, so it is inline.
  static Key KeyOf(const Collider& c, Vector3 scale) {
    Key k;
    k.kind = c.kind();
    k.scale = scale;
    switch (k.kind) {
      case Collider::Kind::Box: {
        auto& b = static_cast<const BoxCollider&>(c);
        k.a = b.center;
        k.b = b.size;
        break;
      }
      case Collider::Kind::Sphere: {
        auto& s = static_cast<const SphereCollider&>(c);
        k.a = s.center;
        k.b = Vector3(s.radius, 0, 0);
        break;
      }
      case Collider::Kind::Mesh: {
        auto& m = static_cast<const MeshCollider&>(c);
        k.mesh = m.commonMesh.get();
        k.convex = m.convex;
        if (k.mesh) {
          k.version = k.mesh->version;
          k.counts = k.mesh->vertices.size() * 1000003u + k.mesh->triangles.size();
        }
        break;
      }
    }
    return k;
  }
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
