#include "motion/DrawLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "motion/DebugLines.h"
#include "motion/MotionHooks.h"

namespace cm {

void DrawLines::CreateNewMesh(const Mesh& mesh, SceneObject* par) {
  parent = par;
  GetMeshVerticles(mesh);
  ReducePoints();
  CreateAllLines();
  DrawLineRenderer();
}

void DrawLines::GetMeshVerticles(const Mesh& mesh) {
  std::vector<Vector3> pts = mesh.vertices;
  for (int i = static_cast<int>(pts.size()) - 1; i >= 0; --i) {
    Vector3 v = pts[static_cast<size_t>(i)];
    if (v.x < 0) {
      pts.erase(pts.begin() + i);
    } else {
      // The front half seen along x.
      pts[static_cast<size_t>(i)] = Vector3(v.y, v.z, 0);
    }
  }
  // Each point stays once, at the place of its last copy.
  for (int j = static_cast<int>(pts.size()) - 1; j >= 1; --j) {
    for (int i = j - 1; i >= 0; --i) {
      if (pts[static_cast<size_t>(i)] == pts[static_cast<size_t>(j)]) {
        pts.erase(pts.begin() + i);
        break;
      }
    }
  }
  points = std::move(pts);
}

void DrawLines::ReducePoints() {
  const size_t n = points.size();
  if (n == 0) return;
  // The tolerance scales with the outline: a corner is dropped only when it lies within that
  // distance of the straight run between two others, so the drawn outline stays true to the
  // block's section (a corner 0.1 off the run is a real corner of a unit block).
  Vector3 lo = points[0], hi = points[0];
  for (const Vector3& p : points) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  const float tolerance = weldDistance * std::max(hi.x - lo.x, hi.y - lo.y);
  std::vector<bool> marked(n, false);
  std::vector<size_t> order;
  for (size_t i = 0; i < n; ++i) {
    if (marked[i]) continue;
    Vector3 A = points[i];
    for (size_t j = 0; j < n; ++j) {
      if (marked[j]) continue;
      Vector3 B = points[j];
      if (B == A) continue;
      const Vector3 ab = B - A;
      const float length2 = Vector3::Dot(ab, ab);
      for (size_t k = 0; k < n; ++k) {
        if (marked[k]) continue;
        Vector3 C = points[k];
        if (C == A || C == B) continue;
        // C lies on the straight run from A to B: beside it, within the tolerance.
        const float t = Vector3::Dot(C - A, ab) / length2;
        if (t < 0 || t > 1) continue;
        if (Vector3::Distance(C, A + ab * t) < tolerance) {
          marked[k] = true;
          order.push_back(k);
        }
      }
    }
  }
  std::sort(order.begin(), order.end());
  for (auto it = order.rbegin(); it != order.rend(); ++it) points.erase(points.begin() + static_cast<long>(*it));
}

void DrawLines::CreateAllLines() {
  lines.clear();
  CreateTranforms();
  MakeLinesRotateMethod();
  lr->setPositionCount(0);
}

void DrawLines::CreateTranforms() {
  for (Ref<Transform>& t : transforms)
    if (t) SceneObject::Destroy(t->sceneObject());
  transforms.clear();
  SceneObject* holder = MotionHooks::controllerObject ? MotionHooks::controllerObject() : sceneObject();
  for (size_t i = 0; i < points.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "point_%02zu", i);
    SceneObject* marker = SceneObject::Create(name, holder ? holder->transform() : nullptr);
    marker->transform()->setPosition(points[i]);
    transforms.emplace_back(marker->transform());
  }
}

void DrawLines::MakeLinesRotateMethod() {
  // Computed directly in the frame in which B stands straight above A: x' is the distance to
  // the right of the line A -> B, y' the distance along it. A segment is an outline edge when
  // every other point lies strictly to its left.
  const size_t n = transforms.size();
  std::vector<Vector3> pos(n);
  for (size_t i = 0; i < n; ++i) pos[i] = transforms[i]->position();
  for (size_t p = 0; p < n; ++p) {
    for (size_t q = 0; q < n; ++q) {
      if (p == q) continue;
      double ax = pos[p].x, ay = pos[p].y;
      double dx = pos[q].x - ax, dy = pos[q].y - ay;
      double len = std::sqrt(dx * dx + dy * dy);
      if (len == 0) continue;
      dx /= len;
      dy /= len;
      bool accepted = true;
      for (size_t r = 0; r < n && accepted; ++r) {
        if (r == p || r == q) continue;
        double rx = pos[r].x - ax, ry = pos[r].y - ay;
        double side = rx * dy - ry * dx;  // x' of R relative to A
        double along = rx * dx + ry * dy;  // y' of R relative to A
        if (std::fabs(side) > 0.000001) {
          if (side >= 0) accepted = false;
        } else if (along > 0 && along < len) {
          // On the line and between the ends: the shorter segments are the edges.
          accepted = false;
        }
      }
      if (accepted) lines.push_back({transforms[p], transforms[q]});
    }
  }
}

void DrawLines::DrawLineRenderer() {
  for (Ref<LineRenderer>& r : myLineRenderers)
    if (r) SceneObject::Destroy(r->sceneObject());
  myLineRenderers.clear();
  for (const LineT& line : lines) {
    SceneObject* copy = SceneObject::CopyTemplate(lr->sceneObject());
    LineRenderer* segment = copy->GetBehaviour<LineRenderer>();
    segment->setPositionCount(2);
    segment->SetPosition(0, line.A->position());
    segment->SetPosition(1, line.B->position());
    myLineRenderers.emplace_back(segment);
    copy->transform()->SetParent(parent ? parent->transform() : nullptr, true);
    copy->transform()->setLocalPosition({0, 0, 0});
    copy->transform()->setLocalRotation(Quaternion::identity());
  }
}

void DrawLines::FrameTick() {
  if (lines.empty() || !DebugLines::enabled) return;
  for (size_t n = 0; n < lines.size(); ++n) {
    const LineT& l = lines[n];
    if (!l.A || !l.B) continue;
    Vector3 shift = Vector3::forward() * (0.05f * static_cast<float>(n));
    DebugLines::DrawLine(l.A->position() + shift, l.B->position() + shift, Color::black());
  }
}

}  // namespace cm
