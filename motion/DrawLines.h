// DrawLines: draws the outline of the block's current shape as separate two-point lines.
// The front half (x >= 0) of the mesh's vertices is flattened to (y, z), reduced to the
// corners of its outline (a point within weldDistance of the outline's size from the straight
// run between two others is no corner), and each edge of the convex outline becomes one line renderer
// under the given parent, directed anticlockwise.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Transform.h"
#include "platform/math/Mesh.h"
#include "platform/render/LineRenderer.h"

namespace cm {

class DrawLines : public SingleInstance<DrawLines> {
 public:
  /// One outline segment, from A to B as found.
  struct LineT {
    Ref<Transform> A;
    Ref<Transform> B;
  };

  static DrawLines* drl() { return _drl; }
  static void setDrl(DrawLines* d) { _drl = d; }

  /// Template of every segment; its own position count is cleared after each outline.
  Ref<LineRenderer> lr;
  std::vector<Vector3> points;
  /// One marker object per point ("point_00", ...), the ends of the segments.
  std::vector<Ref<Transform>> transforms;
  std::vector<LineT> lines;
  std::vector<Ref<LineRenderer>> myLineRenderers;
  Ref<SceneObject> parent;
  /// Tolerance of the straight-run test, as a fraction of the outline's larger side.
  float weldDistance = 0.003f;

  /// Debug aid: the segments as black lines in the editor view, the n-th shifted n * 0.05 forward.
  void FrameTick() override;

  /// Outlines `mesh` under `par`: extraction, reduction, outline search, drawing.
  void CreateNewMesh(const Mesh& mesh, SceneObject* par);

  void GetMeshVerticles(const Mesh& mesh);
  void ReducePoints();
  void CreateAllLines();
  void CreateTranforms();
  void MakeLinesRotateMethod();
  void DrawLineRenderer();

 private:
  static inline DrawLines*& _drl = Slot();
};

}  // namespace cm
