#include "platform/bullet/BulletShape.h"

#include <btBulletCollisionCommon.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace cm {

namespace {
btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 cmv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

BulletShape::BulletShape() = default;
BulletShape::~BulletShape() = default;

void BulletShape::Build(const Collider& c, const Key& k) {
  shape_.reset();
  triangles_.reset();
  offset_ = Vector3();
  Vector3 s(std::fabs(k.scale.x), std::fabs(k.scale.y), std::fabs(k.scale.z));
  switch (k.kind) {
    case Collider::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(bt(Vector3::Scale(k.b, s) * 0.5f));
      box->setMargin(0);  // exact faces: a hair's gap must stay a gap
      shape_ = std::move(box);
      offset_ = Vector3::Scale(k.a, k.scale);
      break;
    }
    case Collider::Kind::Sphere:
      shape_ = std::make_unique<btSphereShape>(k.b.x * std::max(s.x, std::max(s.y, s.z)));
      offset_ = Vector3::Scale(k.a, k.scale);
      break;
    case Collider::Kind::Mesh: {
      const Mesh* m = static_cast<const MeshCollider&>(c).commonMesh.get();
      if (!m || m->vertices.empty()) break;
      if (k.convex) {
        std::vector<Vector3> pts;
        pts.reserve(m->vertices.size());
        for (const Vector3& v : m->vertices) pts.push_back(Vector3::Scale(v, k.scale));
        // Cut meshes repeat each corner per face; the hull needs each point once.
        std::sort(pts.begin(), pts.end(), [](Vector3 x, Vector3 y) { return std::tie(x.x, x.y, x.z) < std::tie(y.x, y.y, y.z); });
        pts.erase(std::unique(pts.begin(), pts.end(), [](Vector3 x, Vector3 y) { return Vector3::Exactly(x, y); }),
                  pts.end());
        KeepHullCorners(pts);
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : pts) hull->addPoint(bt(v), false);
        hull->recalcLocalAabb();
        hull->setMargin(0);  // the default 0.04 inflates the hull: a fitting block would touch
        shape_ = std::move(hull);
      } else {
        auto tri = std::make_unique<btTriangleMesh>();
        const int n = m->vertexCount();
        for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
          int a = m->triangles[i], b = m->triangles[i + 1], c = m->triangles[i + 2];
          if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
          tri->addTriangle(bt(Vector3::Scale(m->vertices[a], k.scale)), bt(Vector3::Scale(m->vertices[b], k.scale)),
                           bt(Vector3::Scale(m->vertices[c], k.scale)));
        }
        if (tri->getNumTriangles() == 0) break;
        shape_ = std::make_unique<btBvhTriangleMeshShape>(tri.get(), true);
        triangles_ = std::move(tri);
      }
      break;
    }
  }
  key_ = k;
  built_ = true;
}

// Each support query of the narrowphase scans every point of a hull, so only corners are kept.
void BulletShape::KeepHullCorners(std::vector<Vector3>& pts) {
  if (pts.size() <= 8) return;
  btConvexHullComputer hull;
  if (hull.compute(&pts[0].x, sizeof(Vector3), static_cast<int>(pts.size()), 0, 0) < 0 || hull.vertices.size() < 4)
    return;
  // The computer rounds its corners to its own grid; each is matched back to the input point.
  std::vector<char> keep(pts.size(), 0);
  for (int i = 0; i < hull.vertices.size(); ++i) {
    const Vector3 c = cmv(hull.vertices[i]);
    size_t best = 0;
    float bestD = INFINITY;
    for (size_t j = 0; j < pts.size(); ++j) {
      const float d = (pts[j] - c).sqrMagnitude();
      if (d < bestD) bestD = d, best = j;
    }
    keep[best] = 1;
  }
  size_t n = 0;
  for (size_t j = 0; j < pts.size(); ++j)
    if (keep[j]) pts[n++] = pts[j];
  pts.resize(n);
}

}  // namespace cm
