/*
 * Shrinks a convex outline step by step with straight cuts until it fits a hole. PlanCuts moves
 * the hole's edges inward, tries each open edge with ClipLeft, compares areas and commits one cut
 * per pass. Side gives the left-or-right test shared by clipping, hull and containment, so
 * anticlockwise order matters throughout.
 */
#include "content/CutPlanner.h"

#include <algorithm>
#include <cmath>

#include "content/MeshBuilder.h"

namespace cm {

namespace {
// Positive when p is left of a -> b, and |b - a| times the distance. For a = (0, 0), b = (2, 0), p
// = (1, 3) it is 6, and 6 / 2 = 3.
float Side(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }
}  // namespace

std::vector<Vector2> CutPlanner::ClipLeft(const std::vector<Vector2>& poly, Vector2 a, Vector2 b) {
  std::vector<Vector2> out;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    Vector2 p = poly[i], q = poly[(i + 1) % n];
    float sp = Side(a, b, p), sq = Side(a, b, q);
    if (sp >= 0) out.push_back(p);
    if ((sp >= 0) != (sq >= 0)) {
      // The signs differ here, so the divisor is not zero: sp = 3 and sq = -1 give t = 0.75.
      float t = sp / (sp - sq);
      out.push_back(p + (q - p) * t);
    }
  }
  return out;
}

std::vector<Vector2> CutPlanner::ConvexHull(std::vector<Vector2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vector2 u, Vector2 v) { return u.x < v.x || (u.x == v.x && u.y < v.y); });
  pts.erase(std::unique(pts.begin(), pts.end(), [](Vector2 u, Vector2 v) { return (u - v).sqrMagnitude() < 1e-10f; }),
            pts.end());
  if (pts.size() < 3) return pts;
  std::vector<Vector2> h(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Side(h[k - 2], h[k - 1], pts[i]) <= 1e-9f) --k;
    h[k++] = pts[i];
  }
  // Walks back for the upper chain; `t` stops it from popping points of the lower one.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Side(h[k - 2], h[k - 1], pts[i - 1]) <= 1e-9f) --k;
    h[k++] = pts[i - 1];
  }
  // The walk ends on its starting point, so the repeated last entry is dropped.
  h.resize(k - 1);
  return h;
}

bool CutPlanner::Inside(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer, float clearance) {
  for (size_t i = 0; i < outer.size(); ++i) {
    Vector2 a = outer[i], b = outer[(i + 1) % outer.size()];
    float len = Vector2::Distance(a, b);
    if (len < 1e-9f) continue;
    for (Vector2 p : inner)
      if (Side(a, b, p) / len < clearance) return false;
  }
  return true;
}

CutPlanner::Plan CutPlanner::PlanCuts(const std::vector<Vector2>& silhouette, const std::vector<Vector2>& hole,
                                      float margin, float tolerance) {
  Plan plan;
  std::vector<Vector2> cur = silhouette;
  std::vector<Cut> edges;
  for (size_t i = 0; i < hole.size(); ++i) {
    Vector2 a = hole[i], b = hole[(i + 1) % hole.size()];
    Vector2 d = (b - a).normalized();
    Vector2 inward(-d.y, d.x);
    // For an anticlockwise hole the left normal points inward.
    edges.push_back({a + inward * margin, b + inward * margin});
  }
  std::vector<bool> done(edges.size(), false);
  for (;;) {
    float curArea = MeshBuilder::SignedArea(cur);
    int best = -1;
    float bestRemoved = 0;
    std::vector<Vector2> bestKept;
    bool pending = false;
    for (size_t i = 0; i < edges.size(); ++i) {
      if (done[i]) continue;
      // Already inside this edge, or so nearly that the cut would only shave a sliver.
      float len = Vector2::Distance(edges[i].a, edges[i].b), out = 0;
      for (Vector2 p : cur) out = std::max(out, -Side(edges[i].a, edges[i].b, p) / len);
      // Later cuts only shrink the outline, so an edge that is met stays met.
      if (out < tolerance) {
        done[i] = true;
        continue;
      }
      std::vector<Vector2> kept = ClipLeft(cur, edges[i].a, edges[i].b);
      float keptArea = MeshBuilder::SignedArea(kept);
      float removed = curArea - keptArea;
      if (removed < 1e-6f) {
        done[i] = true;  // nothing of the block lies beyond this edge
        continue;
      }
      pending = true;
      if (keptArea > removed && (best < 0 || removed < bestRemoved)) {
        best = static_cast<int>(i);
        bestRemoved = removed;
        bestKept = kept;
      }
    }
    // No usable edge is left: success if none was still needed, otherwise `result` holds the
    // partly cut outline.
    if (best < 0) {
      plan.ok = !pending;
      break;
    }
    done[best] = true;
    plan.cuts.push_back(edges[best]);
    cur = bestKept;
  }
  plan.result = cur;
  return plan;
}

}  // namespace cm
