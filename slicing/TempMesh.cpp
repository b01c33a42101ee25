/*
 * Sizes and empties the parallel lists of a cut half, and builds the errors that the header's
 * inline index checks raise.
 */
#include "slicing/TempMesh.h"

namespace cm {

TempMesh::TempMesh(int vertexCapacity) {
  // A zero or negative capacity reserves nothing.
  size_t n = vertexCapacity > 0 ? static_cast<size_t>(vertexCapacity) : 0;
  vertices.reserve(n);
  normals.reserve(n);
  uvs.reserve(n);
  triangles.reserve(3 * n);
  vMapping.reserve(n);
}

void TempMesh::Clear() {
  vertices.clear();
  normals.clear();
  uvs.clear();
  triangles.clear();
  // GrowMapping refills an emptied map with -1, so no earlier entry survives.
  vMapping.clear();
  surfacearea = 0;
}

void TempMesh::ThrowKeyNotFound(int32_t key) {
  throw MeshError("The given key '" + std::to_string(key) + "' was not present in the vertex mapping.");
}

void TempMesh::ThrowIndexError(int index, size_t nv, size_t nn, size_t nu) {
  throw MeshError("Vertex index " + std::to_string(index) + " is outside the source mesh (" + std::to_string(nv) +
                  " vertices, " + std::to_string(nn) + " normals, " + std::to_string(nu) + " uvs).");
}

}  // namespace cm
