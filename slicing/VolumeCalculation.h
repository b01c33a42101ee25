// VolumeCalculation: the enclosed volume of a triangle mesh, used as the block's mass.
// One instance is registered in `vc` when set up; the measures themselves are pure.
#pragma once

#include "platform/core/SingleInstance.h"
#include "platform/math/math.h"
#include "platform/math/Mesh.h"

namespace cm {

class VolumeCalculation : public SingleInstance<VolumeCalculation> {
 public:
  static inline VolumeCalculation*& vc = Slot();

  /// Volume of the mesh in its local units (the object's scale is not applied).
  static float Calc(const Mesh& mesh) { return VolumeOfMesh(mesh); }
  /// |sum of the signed tetrahedron volumes| over the triangles: the enclosed volume of a closed,
  /// consistently wound mesh whichever way it is wound; 0 without triangles.
  static float VolumeOfMesh(const Mesh& mesh);
  /// Signed volume of the tetrahedron (origin, p1, p2, p3) = p1 . (p2 x p3) / 6.
  static float SignedVolumeOfTriangle(Vector3 p1, Vector3 p2, Vector3 p3) {
    return 0.16666667f * (-p3.x * p2.y * p1.z + p2.x * p3.y * p1.z + p3.x * p1.y * p2.z - p1.x * p3.y * p2.z -
                          p2.x * p1.y * p3.z + p1.x * p2.y * p3.z);
  }
};

}  // namespace cm
