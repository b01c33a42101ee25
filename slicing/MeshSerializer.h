// MeshSerializer: a compact little-endian byte format for meshes.
//
//   u16 vertex count V, u16 triangle count T, u8 format (1 positions | 2 normals | 4 tangents | 8 uvs)
//   positions: 6 floats of bounds (min x, max x, min y, max y, min z, max z), then 3 x u16 per vertex
//   normals:   3 bytes per vertex        tangents: 4 bytes per vertex
//   uvs:       4 floats of bounds (min u, max u, min v, max v), then 2 x u16 per vertex
//   triangles: 3 x u16 per triangle
// A block of an empty array is absent, bounds included. Positions and uvs are quantised to 16
// bits inside their bounds (which span at least 0.001 around the first value, so no axis is
// empty); normal and tangent components c in [-1, 1] become floor(clamp(c * 127 + 128, 0, 255)).
//
// Every failure raises MeshError; no partial mesh is returned.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/math.h"
#include "platform/math/Mesh.h"

namespace cm {

class MeshSerializer {
 public:
  static constexpr int kMaxVertices = 64000;
  static constexpr int kMaxTriangles = 64000;

  /// "No mesh given!" for a null mesh. Refuses (MeshError) a mesh beyond the format's limits, with
  /// per-vertex arrays whose length differs from the vertex count, or with an index outside the
  /// vertices, rather than write a file that reads back wrong.
  static std::vector<uint8_t> WriteMesh(const Mesh* mesh, bool saveTangents);
  /// The mesh, with its bounds recalculated. Raises "Invalid mesh file!" (4 bytes or fewer),
  /// "Invalid vertex count in the mesh data!", "Invalid triangle count in the mesh data!",
  /// "Invalid vertex format in the mesh data!", an end-of-data error naming the offset when a
  /// block is cut short, and an error naming a triangle index outside the vertices.
  static Mesh ReadMesh(std::span<const uint8_t> bytes);

 private:
  class Writer;
  class Reader;
  static void WriteVector3Array16Bit(const std::vector<Vector3>& arr, Writer& w);
  static void ReadVector3Array16Bit(std::vector<Vector3>& arr, int count, Reader& r);
  static void WriteVector2Array16Bit(const std::vector<Vector2>& arr, Writer& w);
  static void ReadVector2Array16Bit(std::vector<Vector2>& arr, int count, Reader& r);
  static void WriteVector3ArrayBytes(const std::vector<Vector3>& arr, Writer& w);
  static void ReadVector3ArrayBytes(std::vector<Vector3>& arr, int count, Reader& r);
  static void WriteVector4ArrayBytes(const std::vector<Vector4>& arr, Writer& w);
  static void ReadVector4ArrayBytes(std::vector<Vector4>& arr, int count, Reader& r);
};

}  // namespace cm
