// libFuzzer target: the cutter fed an arbitrary small mesh and plane. It may refuse with a
// MeshError; anything else (a crash, a sanitizer report, another exception, a half indexing past
// its vertices) is a fault.
//
// Input: byte 0 the vertex count (1 to 64), then the plane (normal and distance) and the vertices
// as 16-bit integers / 64, so every coordinate is finite and exact ties with the plane are common;
// the bytes left are triangle corners, each taken modulo the vertex count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "slicing/MeshCutter.h"
#include "slicing/MeshError.h"

namespace {

struct Reader {
  const uint8_t* p;
  size_t left;
  float Coordinate() {
    int16_t v = 0;
    if (left >= 2) {
      std::memcpy(&v, p, 2);
      p += 2;
      left -= 2;
    }
    return v / 64.0f;
  }
  cm::Vector3 Point() {
    float x = Coordinate(), y = Coordinate();
    return {x, y, Coordinate()};
  }
};

void CheckHalf(const cm::TempMesh& m) {
  for (int t : m.triangles)
    if (t < 0 || static_cast<size_t>(t) >= m.vertices.size()) std::abort();
  if (m.normals.size() != m.vertices.size() || m.uvs.size() != m.vertices.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int n = 1 + data[0] % 64;
  Reader r{data + 1, size - 1};
  cm::Vector3 normal = r.Point();
  float d = r.Coordinate();
  cm::Mesh mesh;
  for (int i = 0; i < n; ++i) {
    mesh.vertices.push_back(r.Point());
    mesh.normals.push_back({0, 1, 0});
    mesh.uv.push_back({0, 0});
  }
  for (; r.left >= 3 && mesh.triangles.size() < 3 * 256; r.p += 3, r.left -= 3)
    for (int k = 0; k < 3; ++k) mesh.triangles.push_back(r.p[k] % n);
  mesh.RecalculateBounds();
  cm::Plane plane(normal, d);

  static cm::MeshCutter cutter(256);
  try {
    if (cutter.SliceMesh(mesh, plane)) {
      CheckHalf(cutter.PositiveMesh());
      CheckHalf(cutter.NegativeMesh());
    }
  } catch (const cm::MeshError&) {
  }
  return 0;
}
