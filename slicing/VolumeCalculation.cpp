/*
 * Sums signed tetrahedra from the origin; for a closed mesh the parts outside it cancel, wherever
 * the origin lies.
 */
#include "slicing/VolumeCalculation.h"

#include <cmath>

namespace cm {

float VolumeCalculation::VolumeOfMesh(const Mesh& mesh) {
  const std::vector<Vector3>& v = mesh.vertices;
  const std::vector<int32_t>& t = mesh.triangles;
  float sum = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) sum += SignedVolumeOfTriangle(v[t[i]], v[t[i + 1]], v[t[i + 2]]);
  return std::fabs(sum);
}

}  // namespace cm
