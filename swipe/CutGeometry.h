// CutGeometry: where a swipe's cut meets the block. Every cut runs along the depth axis of a
// reference object (the camera's view); seen along that axis a swipe is a segment, and the cut
// goes through the points of the block's face toward the camera that lie under its ends. The
// cut dispatch asks whether the segment crosses a sliceable mesh, the drag's preview and the
// sparks ask for the loop where the cut plane meets the block's surface.
//
// Geometry only: it reads the scene and the reference object as they are at each call (the cut
// may turn the reference object), and changes nothing.
#pragma once

#include <vector>

#include "platform/math/math.h"

namespace cm {

class Camera;
class SceneObject;
class Transform;

class CutGeometry {
 public:
  /// `reference`: its forward axis is the depth of the cut; `cam`: the camera the pointer looks
  /// through (none: the markers stay where they are).
  CutGeometry(const Transform* reference, const Camera* cam) : reference_(reference), cam_(cam) {}

  /// How far outside the block's surface the cut loop runs (world units).
  static constexpr float kPreviewLift = 0.012f;

  /// The least value of `axis` · p over the world vertices of the "Sliceable" meshes: along the
  /// depth axis, where their face toward the camera lies (infinity when there is none).
  static float NearestDepth(Vector3 axis);
  /// Where the camera's sight line through `p` reaches depth `front` (Vector3::Dot with the
  /// depth axis): the point of the face toward the camera that the pointer is over.
  Vector3 OnFrontFace(Vector3 p, float front) const;
  /// Whether the segment from `s` to `e`, seen along the depth axis, meets a sliceable mesh.
  bool SwipeCrossesSliceable(Vector3 s, Vector3 e) const;
  /// Where the plane of the swipe `s` -> `e` meets the surface of `obj`'s mesh: a closed loop of
  /// world points, sorted round the cut, a little outside the surface; empty when it misses.
  std::vector<Vector3> CutOutline(SceneObject* obj, Vector3 s, Vector3 e) const;

 private:
  const Transform* reference_;
  const Camera* cam_;
};

}  // namespace cm
