// MouseSlice: turns a finished swipe into a cut of every "Sliceable" object.
//
// It listens to the swipe line's line-drawn event, builds the cutting plane along the depth axis
// of the reference object `plane` through the points of the block's face toward the camera that
// lie under the two markers (so the cut lands on that face under the drawn line), cuts each sliceable mesh in its own
// frame, writes the half with the larger surface area into the cut object and the other half into
// a copy, keeps the larger-volume piece "Sliceable", drops the other ("Player", falls away),
// stores the kept volume in GameController::mainObjMass and rebuilds the lane from the kept mesh.
// The whole cut runs synchronously inside the release frame. A cutter error ends the swipe where
// it happened: the object being cut keeps its mesh and the error goes to the log.
//
// It decides how the swipe cuts and which piece is kept; CutGeometry answers where the swipe
// meets the block (also for the drag's preview loop), CutPieces carries the decision out on the
// two pieces.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/math.h"
#include "platform/math/Mesh.h"

namespace cm {

class LineRenderer;
class Material;
class MeshCutter;
class TempMesh;
class MeshCollider;
class ScreenLineRenderer;
class CutGeometry;

class MouseSlice : public BehaviourT<MouseSlice> {
 public:
  /// Reference object: its forward axis is the depth direction of every cut.
  Ref<SceneObject> plane;
  /// Parent of the second piece of every cut object.
  Ref<Transform> ObjectContainer;
  /// Push-apart distance after a cut, world units per unit length of the plane normal.
  float separation = 0.0f;
  /// Scratch: the cutting plane in the local frame of the object being cut.
  Plane slicePlane;
  /// Show the reference object as the cutting plane at every cut.
  bool drawPlane = false;
  /// Source of the line-drawn event.
  Ref<ScreenLineRenderer> lineRenderer;
  /// While a drag crosses the block: the loop where the cut would meet the block's faces.
  Ref<LineRenderer> preview;
  /// Made at set-up and reused for every cut.
  std::shared_ptr<MeshCutter> meshCutter;
  /// The halves of the last cut (the cutter's own meshes), by surface area.
  const TempMesh* biggerMesh = nullptr;
  const TempMesh* smallerMesh = nullptr;
  /// Collider last added to a cut object, and to a second piece.
  Ref<MeshCollider> mc;
  Ref<MeshCollider> mcm;
  /// Draws the cut faces of the pieces (the block's inside); none: they keep the block's look.
  std::shared_ptr<Material> cutFaceMaterial;
  /// When set, each cut hands the kept and the dropped piece here instead of rebuilding the
  /// game's lane (a scene without the game).
  std::function<void(SceneObject* kept, SceneObject* dropped)> onPieces;

  /// Initial array size of the cutter.
  static constexpr int kCutterArraySize = 256;

  /// Writes `mesh` in the compact byte format to `url` inside the persistent data folder.
  static void CacheItem(const std::string& url, const Mesh& mesh);

  void Setup() override;
  void FrameTick() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void OnLineDrawn(Vector3 start, Vector3 end, Vector3 depth);
  void DrawPlane(Vector3 start, Vector3 end, Vector3 normalVec);
  void SliceObjects(Vector3 point, Vector3 point2, Vector3 normal);
  bool SliceObject(Plane& slicePlane, SceneObject* obj, std::vector<Transform*>& positiveObjects,
                   std::vector<Transform*>& negativeObjects);
  void ReplaceMesh(const std::shared_ptr<Mesh>& mesh, const TempMesh& tempMesh, MeshCollider* collider);
  void SeparateMeshes(const std::vector<Transform*>& positives, const std::vector<Transform*>& negatives,
                      Vector3 worldPlaneNormal);
  void Subscribe();
  /// The swipe's geometry against the reference object `plane` as it stands now.
  CutGeometry Geometry() const;

  // Runtime state: a copy (a template instance) starts unsubscribed.
  struct Subscription {
    int id = 0;  // 0: not subscribed
    Subscription() = default;
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) { return *this; }
  };
  Subscription subscription_;
};

}  // namespace cm
