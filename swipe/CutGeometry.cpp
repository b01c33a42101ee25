#include "swipe/CutGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace cm {

namespace {

float Cross2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Whether segments ab and cd share a point (touching counts).
bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float d1 = Cross2(b - a, c - a), d2 = Cross2(b - a, d - a);
  const float d3 = Cross2(d - c, a - c), d4 = Cross2(d - c, b - c);
  return ((d1 <= 0 && d2 >= 0) || (d1 >= 0 && d2 <= 0)) && ((d3 <= 0 && d4 >= 0) || (d3 >= 0 && d4 <= 0));
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const float u = Cross2(b - a, p - a), v = Cross2(c - b, p - b), w = Cross2(a - c, p - c);
  return (u >= 0 && v >= 0 && w >= 0) || (u <= 0 && v <= 0 && w <= 0);
}

}  // namespace

float CutGeometry::NearestDepth(Vector3 axis) {
  float nearest = std::numeric_limits<float>::infinity();
  for (SceneObject* obj : SceneObject::FindAllWithTag("Sliceable")) {
    const MeshHolder* f = obj->GetBehaviour<MeshHolder>();
    if (!f || !f->commonMesh) continue;
    const Transform* t = obj->transform();
    for (const Vector3& v : f->commonMesh->vertices) nearest = std::min(nearest, Vector3::Dot(axis, t->LocalToWorld(v)));
  }
  return nearest;
}

Vector3 CutGeometry::OnFrontFace(Vector3 p, float front) const {
  const Camera* cam = cam_;
  if (!cam || !reference_ || !std::isfinite(front)) return p;
  const Vector3 depth = reference_->forward();
  const Ray ray = cam->ScreenPointToRay(cam->WorldToScreen(p));
  const float along = Vector3::Dot(depth, ray.direction);
  // A sight line across the depth axis never reaches the face: the marker stays.
  if (std::fabs(along) < 1e-4f) return p;
  return ray.origin + ray.direction * ((front - Vector3::Dot(depth, ray.origin)) / along);
}

bool CutGeometry::SwipeCrossesSliceable(Vector3 s, Vector3 e) const {
  // Seen along the depth axis, the cut sweeps the swipe segment; it must meet some triangle.
  const Transform* ref = reference_;
  const Vector3 right = ref->right(), up = ref->up();
  auto flat = [&](Vector3 p) { return Vector2(Vector3::Dot(p, right), Vector3::Dot(p, up)); };
  const Vector2 a = flat(s), b = flat(e);
  for (SceneObject* obj : SceneObject::FindAllWithTag("Sliceable")) {
    const MeshHolder* f = obj->GetBehaviour<MeshHolder>();
    if (!f || !f->commonMesh) continue;
    const Mesh& mesh = *f->commonMesh;
    const Transform* t = obj->transform();
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      Vector2 v[3];
      for (int k = 0; k < 3; ++k) {
        const size_t at = static_cast<size_t>(mesh.triangles[i + k]);
        if (at >= mesh.vertices.size()) return false;
        v[k] = flat(t->LocalToWorld(mesh.vertices[at]));
      }
      if (InTriangle(a, v[0], v[1], v[2]) || SegmentsMeet(a, b, v[0], v[1]) || SegmentsMeet(a, b, v[1], v[2]) ||
          SegmentsMeet(a, b, v[2], v[0]))
        return true;
    }
  }
  return false;
}

std::vector<Vector3> CutGeometry::CutOutline(SceneObject* obj, Vector3 s, Vector3 e) const {
  const Vector3 depth = reference_->forward();
  const Vector3 along = (s - e).normalized();
  const Vector3 n = Vector3::Cross(depth, along).normalized();
  if (n == Vector3::zero()) return {};
  std::vector<Vector3> points;
  auto add = [&](Vector3 p) {
    for (const Vector3& q : points)
      if ((q - p).sqrMagnitude() < 1e-8f) return;
    points.push_back(p);
  };
  // The block and what rides inside it (the back object on its face toward the camera).
  std::vector<const MeshHolder*> filters;
  std::vector<Transform*> stack{obj->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (const MeshHolder* f = t->sceneObject()->GetBehaviour<MeshHolder>(); f && f->commonMesh) filters.push_back(f);
    for (Transform* c : t->children()) stack.push_back(c);
  }
  for (const MeshHolder* f : filters) {
    const Mesh& mesh = *f->commonMesh;
    const Transform* t = f->transform();
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      Vector3 v[3];
      for (int k = 0; k < 3; ++k) {
        const size_t at = static_cast<size_t>(mesh.triangles[i + k]);
        if (at >= mesh.vertices.size()) return {};
        v[k] = t->LocalToWorld(mesh.vertices[at]);
      }
      for (int k = 0; k < 3; ++k) {
        const Vector3 a = v[k], b = v[(k + 1) % 3];
        const float da = Vector3::Dot(n, a - s), db = Vector3::Dot(n, b - s);
        if ((da < 0) != (db < 0)) add(a + (b - a) * (da / (da - db)));
      }
    }
  }
  if (points.size() < 3) return {};
  Vector3 c;
  for (const Vector3& p : points) c += p;
  c = c / static_cast<float>(points.size());
  // The block is convex, so its cut is a convex polygon: the hull of the crossing points (those
  // of the pieces inside fall within it), in order round its centre.
  auto angle = [&](Vector3 p) { return std::atan2(Vector3::Dot(p - c, depth), Vector3::Dot(p - c, along)); };
  std::sort(points.begin(), points.end(), [&](Vector3 a, Vector3 b) { return angle(a) < angle(b); });
  auto cross2 = [&](Vector3 o, Vector3 a, Vector3 b) {
    const float ax = Vector3::Dot(a - o, along), ay = Vector3::Dot(a - o, depth);
    const float bx = Vector3::Dot(b - o, along), by = Vector3::Dot(b - o, depth);
    return ax * by - ay * bx;
  };
  // Drop points that do not turn the same way as the rest (inside or on an edge of the hull).
  for (bool changed = true; changed && points.size() > 3;) {
    changed = false;
    for (size_t i = 0; i < points.size() && points.size() > 3; ++i) {
      const Vector3 prev = points[(i + points.size() - 1) % points.size()], next = points[(i + 1) % points.size()];
      if (cross2(prev, points[i], next) <= 1e-7f) {
        points.erase(points.begin() + static_cast<long>(i));
        changed = true;
        break;
      }
    }
  }
  // Just outside the faces, so the faces in front hide the far side and none hides the near one.
  for (Vector3& p : points) p += (p - c).normalized() * kPreviewLift;
  return points;
}

}  // namespace cm
