/*
 * Generates triangle meshes from a few dimensions, a polygon or a subdivision level, and measures
 * polygons. Flat faces go through AddQuad, while the prism caps, sweep caps and sphere write the
 * vertex and index lists themselves. Compound shapes are joined by Append: Plus from two boxes,
 * OutlineFrame from one prism per edge. A completed builder ends in Finish, and an outline or
 * profile with fewer than three points comes back as an empty, non-null mesh before that step. No
 * state is kept between calls, so each call returns a new mesh.
 */
#include "content/MeshBuilder.h"

#include <cmath>
#include <algorithm>
#include <map>
#include <utility>

namespace cm {

// Corners must run round the rim, because the split is along a-c and the normal comes from a, b, c
// alone; d is assumed to lie in the same plane. Neighbouring quads share no vertices, which keeps
// the edges between them hard. The tangent follows a to b, the direction in which u grows.
void MeshBuilder::AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  // Taken before the pushes, so that the six indices refer to this quad's own corners.
  int base = m.vertexCount();
  Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  Vector3 t = (b - a).normalized();
  for (Vector3 p : {a, b, c, d}) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.tangents.push_back(Vector4(t, -1));
  }
  m.uv.push_back({0, 0});
  m.uv.push_back({1, 0});
  m.uv.push_back({1, 1});
  m.uv.push_back({0, 1});
  for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
}

// Has to come after the last vertex is written, since bounds worked out earlier would not cover
// later ones.
void MeshBuilder::Finish(Mesh& m) {
  m.RecalculateBounds();
  m.MarkChanged();
}

std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 center, Vector3 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  Vector3 h = size * 0.5f;
  // Face normal n with in-face axes u, v such that cross(u, v) = n.
  struct Face {
    Vector3 n, u, v;
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const Face& f : faces) {
    Vector3 c = center + Vector3::Scale(f.n, h);
    Vector3 u = Vector3::Scale(f.u, h), v = Vector3::Scale(f.v, h);
    // With a = c - u - v, b - a is 2u and c - a is 2u + 2v, so their cross product points along n.
    // For size (2, 4, 6) the +x face has its centre at x = 1 and spans y from -2 to 2 and z from
    // -3 to 3.
    AddQuad(*m, c - u - v, c + u - v, c + u + v, c - u + v);
  }
  Finish(*m);
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Cube() {
  auto m = Box(Vector3::zero(), Vector3::one());
  m->name = "Cube";
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Prism(const std::vector<Vector2>& outline, float depth) {
  auto m = std::make_shared<Mesh>();
  m->name = "Prism";
  const size_t n = outline.size();
  if (n < 3) return m;
  const float h = depth * 0.5f;
  // Caps: fans, the front one (+z) anticlockwise, the back one reversed.
  for (float z : {h, -h}) {
    int base = m->vertexCount();
    Vector3 normal(0, 0, z > 0 ? 1.0f : -1.0f);
    for (const Vector2& p : outline) {
      m->vertices.push_back({p.x, p.y, z});
      m->normals.push_back(normal);
      // An outline within -0.5 to 0.5 on both axes maps to the 0 to 1 texture range.
      m->uv.push_back({p.x + 0.5f, p.y + 0.5f});
      m->tangents.push_back({1, 0, 0, -1});
    }
    for (size_t i = 1; i + 1 < n; ++i) {
      int a = base, b = base + static_cast<int>(i), c = base + static_cast<int>(i + 1);
      if (z > 0) {
        m->triangles.insert(m->triangles.end(), {a, b, c});
      } else {
        m->triangles.insert(m->triangles.end(), {a, c, b});
      }
    }
  }
  for (size_t i = 0; i < n; ++i) {
    Vector2 p = outline[i], q = outline[(i + 1) % n];
    // Walking p to q and then up +z puts the normal at (dy, -dx), which is outward only for an
    // anticlockwise outline. A square outline gives 8 cap and 16 wall vertices, and 12 triangles.
    AddQuad(*m, {p.x, p.y, -h}, {q.x, q.y, -h}, {q.x, q.y, h}, {p.x, p.y, h});
  }
  Finish(*m);
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::RingSector(Vector3 center, float r0, float r1, float a0, float a1, int segments,
                                              float y) {
  auto m = std::make_shared<Mesh>();
  m->name = "RingSector";
  if (segments < 1) segments = 1;
  auto at = [&](float r, float deg) {
    float a = deg * Deg2Rad;
    return Vector3(center.x + r * std::cos(a), y, center.z + r * std::sin(a));
  };
  for (int i = 0; i < segments; ++i) {
    // The float product is formed before the division, so no integer division occurs. From 0 to 90
    // in 3 segments the steps are 0-30, 30-60 and 60-90.
    float s = a0 + (a1 - a0) * i / segments, e = a0 + (a1 - a0) * (i + 1) / segments;
    Vector3 a = at(r0, s), b = at(r1, s), c = at(r1, e), d = at(r0, e);
    // Keep the face up whichever way the angles run.
    if (Vector3::Cross(b - a, c - a).y < 0) std::swap(b, d);
    AddQuad(*m, a, b, c, d);
  }
  Finish(*m);
  return m;
}

// Joins each list separately, so both meshes must fill the same attributes or the lists fall out
// of step. The two must be different objects, and the caller runs Finish afterwards.
void MeshBuilder::Append(Mesh& into, const Mesh& from) {
  const int base = into.vertexCount();
  into.vertices.insert(into.vertices.end(), from.vertices.begin(), from.vertices.end());
  into.normals.insert(into.normals.end(), from.normals.begin(), from.normals.end());
  into.uv.insert(into.uv.end(), from.uv.begin(), from.uv.end());
  into.tangents.insert(into.tangents.end(), from.tangents.begin(), from.tangents.end());
  for (int t : from.triangles) into.triangles.push_back(base + t);
}

std::shared_ptr<Mesh> MeshBuilder::SweptProfile(Vector3 center, const std::vector<Vector2>& profile, float a0,
                                                float a1, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "SweptProfile";
  const size_t n = profile.size();
  if (n < 3) return m;
  if (segments < 1) segments = 1;
  Vector2 mid;
  // The average of the corners lies inside a convex profile, which makes it a usable reference for
  // telling outside from inside.
  for (const Vector2& p : profile) mid = mid + p * (1.0f / n);
  auto at = [&](Vector2 p, float deg) {
    const float a = deg * Deg2Rad;
    return Vector3(center.x + p.x * std::cos(a), center.y + p.y, center.z + p.x * std::sin(a));
  };
  // Each quad is turned to face away from the profile's middle at its angle.
  auto outward = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
    // Swapping b and d reverses the winding but keeps the a-c diagonal, so the profile may be
    // listed in either direction.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), (a + b + c + d) * 0.25f - inside) < 0) std::swap(b, d);
    AddQuad(*m, a, b, c, d);
  };
  for (int i = 0; i < segments; ++i) {
    const float s = a0 + (a1 - a0) * i / segments, e = a0 + (a1 - a0) * (i + 1) / segments;
    const Vector3 inside = at(mid, (s + e) * 0.5f);
    for (size_t k = 0; k < n; ++k) {
      const Vector2 p = profile[k], q = profile[(k + 1) % n];
      outward(at(p, s), at(q, s), at(q, e), at(p, e), inside);
    }
  }
  // End caps: fans, each turned away from the sweep.
  for (float deg : {a0, a1}) {
    // Steps from the end into the sweep. From 0 to 90 in 3 segments, the reference points sit at
    // 15 and 75 degrees.
    const float step = deg == a0 ? (a1 - a0) / segments : -(a1 - a0) / segments;
    const Vector3 inside = at(mid, deg + step * 0.5f);
    const int base = m->vertexCount();
    // The first three corners decide the plane of the cap, so they must not lie on one line.
    const Vector3 c0 = at(profile[0], deg), c1 = at(profile[1], deg), c2 = at(profile[2], deg);
    Vector3 normal = Vector3::Cross(c1 - c0, c2 - c0).normalized();
    const bool flip = Vector3::Dot(normal, c0 - inside) < 0;
    if (flip) normal = normal * -1.0f;
    for (const Vector2& p : profile) {
      m->vertices.push_back(at(p, deg));
      m->normals.push_back(normal);
      m->uv.push_back({0, 0});
      m->tangents.push_back({1, 0, 0, -1});
    }
    for (size_t k = 1; k + 1 < n; ++k) {
      const int a = base, b = base + static_cast<int>(k), c = base + static_cast<int>(k + 1);
      // The index order has to turn together with the normal, or lighting and winding would
      // disagree.
      if (flip) {
        m->triangles.insert(m->triangles.end(), {a, c, b});
      } else {
        m->triangles.insert(m->triangles.end(), {a, b, c});
      }
    }
  }
  Finish(*m);
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::OutlineFrame(const std::vector<Vector2>& outline, float width, float depth) {
  auto m = std::make_shared<Mesh>();
  m->name = "OutlineFrame";
  const size_t n = outline.size();
  if (n < 3) return m;
  auto normalOf = [&](size_t i) {
    const Vector2 d = outline[(i + 1) % n] - outline[i];
    return Vector2(d.y, -d.x).normalized();  // outward for an anticlockwise outline
  };
  // Each corner pushed out along the mitre so that both neighbouring edges move by `width`.
  std::vector<Vector2> outer(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = normalOf((i + n - 1) % n), b = normalOf(i);
    const float k = 1.0f + Vector2::Dot(a, b);
    // Dividing by 1 + dot(a, b) makes the shift along each normal exactly `width`: at a right
    // angle the dot is 0 and the corner moves by a + b. The floor of 0.2 takes over when corners
    // are sharper than about 37 degrees and keeps the mitre within about 3.2 widths.
    outer[i] = outline[i] + (a + b) * (width / std::max(k, 0.2f));
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    // This corner order is anticlockwise, as Prism needs. Neighbouring prisms meet at the mitre
    // with opposite end walls, so their signed volumes add up correctly.
    Append(*m, *Prism({outline[i], outer[i], outer[j], outline[j]}, depth));
  }
  Finish(*m);
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::FloorQuad(float width, float depth) {
  auto m = std::make_shared<Mesh>();
  m->name = "FloorQuad";
  const float w = width * 0.5f, d = depth * 0.5f;
  // Going along +z first and then +x makes the normal point up; the reverse order would face down.
  AddQuad(*m, {-w, 0, -d}, {-w, 0, d}, {w, 0, d}, {w, 0, -d});
  Finish(*m);
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  float w = width * 0.5f, h = height * 0.5f;
  // Facing -z: cross(b - a, c - a) must point along -z.
  AddQuad(*m, {-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0});
  Finish(*m);
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Plus(float size, float thickness) {
  auto bar1 = Box(Vector3::zero(), {size, thickness, thickness});
  Append(*bar1, *Box(Vector3::zero(), {thickness, size, thickness}));
  bar1->name = "Plus";
  // Box already set bounds, but for the first bar only. With size 3 and thickness 1, y grows from
  // ±0.5 to ±1.5.
  Finish(*bar1);
  return bar1;
}

// Shoelace sum: the unit square from (0, 0) gives 0 + 1 + 1 + 0, halved to 1. Doubles limit the
// rounding loss when large products nearly cancel. An empty list gives 0, as the loop never
// reaches the modulo.
float MeshBuilder::SignedArea(const std::vector<Vector2>& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& a = p[i];
    const Vector2& b = p[(i + 1) % p.size()];
    s += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(s * 0.5);
}

// Includes the edge from the last point back to the first, so two points count their distance
// twice.
float MeshBuilder::Perimeter(const std::vector<Vector2>& p) {
  float s = 0;
  for (size_t i = 0; i < p.size(); ++i) s += Vector2::Distance(p[i], p[(i + 1) % p.size()]);
  return s;
}

bool MeshBuilder::IsConvexAnticlockwise(const std::vector<Vector2>& p) {
  const size_t n = p.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    // Straight runs and repeated points give 0 and are rejected. The limit is absolute while the
    // product scales with both edge lengths, so a right angle between edges of 0.0005 (2.5e-7)
    // also fails.
    if (cross <= 1e-6f) return false;
  }
  return true;
}

// A level of 0 or less leaves the plain icosahedron; level 1 gives 42 vertices and 80 triangles.
std::shared_ptr<Mesh> MeshBuilder::Icosphere(float radius, int level) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vector3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  std::vector<int32_t> tri = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2,
                              10, 7, 6, 7, 1, 8, 3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5,
                              2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
  for (Vector3& p : v) p = p.normalized();
  for (int l = 0; l < level; ++l) {
    std::map<std::pair<int, int>, int> mid;
    auto midpoint = [&](int a, int b) {
      // The ordered pair makes a-b and b-a one key, so the two triangles sharing an edge get the
      // same midpoint and no crack opens.
      const auto key = std::minmax(a, b);
      if (auto it = mid.find(key); it != mid.end()) return it->second;
      v.push_back(((v[a] + v[b]) * 0.5f).normalized());
      return mid[key] = static_cast<int>(v.size()) - 1;
    };
    std::vector<int32_t> next;
    for (size_t i = 0; i < tri.size(); i += 3) {
      const int a = tri[i], b = tri[i + 1], c = tri[i + 2];
      const int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
      // Three corner triangles and the middle one, all turning the same way as their parent.
      next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    tri = std::move(next);
  }
  auto m = std::make_shared<Mesh>();
  m->name = "Icosphere";
  for (const Vector3& p : v) {
    // The points stay at unit length until here, so each also serves as its own normal.
    m->vertices.push_back(p * radius);
    m->normals.push_back(p);
    m->uv.push_back({std::atan2(p.z, p.x) / 6.2831853f + 0.5f, p.y * 0.5f + 0.5f});
  }
  // Outward by this file's rule, whatever order the table above lists the corners in.
  for (size_t i = 0; i < tri.size(); i += 3) {
    const Vector3 a = v[tri[i]], b = v[tri[i + 1]], c = v[tri[i + 2]];
    // The corner sum points from the origin through the triangle's middle, so a negative dot means
    // the face looks inward.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), a + b + c) < 0) std::swap(tri[i + 1], tri[i + 2]);
  }
  m->triangles = std::move(tri);
  Finish(*m);
  return m;
}

}  // namespace cm
