// Mesh: vertex arrays, a 32-bit triangle list (one submesh) and axis-aligned bounds.
// Plain value type: copying a Mesh copies its data, which is how per-object instances work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace cm {

/// How the index list of submesh 0 is read: three per triangle, or two per line segment.
enum class MeshTopology { Triangles, Lines };

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;  ///< texture channel 0
  std::vector<Vector4> tangents;
  std::vector<int32_t> triangles;  ///< three indices per triangle (two per segment for Lines)
  Bounds bounds;
  /// Bumped on every edit so renderers and colliders know to re-upload.
  uint64_t version = 0;
  std::vector<Color> colors;  ///< optional, one per vertex
  MeshTopology topology = MeshTopology::Triangles;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  void Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    tangents.clear();
    triangles.clear();
    colors.clear();
    bounds = Bounds();
    ++version;
  }
  void RecalculateBounds() {
    if (vertices.empty()) {
      bounds = Bounds();
    } else {
      Vector3 mn = vertices[0], mx = vertices[0];
      for (const Vector3& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
      }
      bounds.SetMinMax(mn, mx);
    }
    ++version;
  }
  /// Flat-or-smooth normals from the triangles (area weighted).
  void RecalculateNormals() {
    normals.assign(vertices.size(), Vector3());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
      int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
      Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
    ++version;
  }
  void MarkChanged() { ++version; }
};

}  // namespace cm
