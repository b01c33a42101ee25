#include "swipe/MouseSlice.h"

#include <exception>

#include "game/ColliderDetector.h"
#include "game/GameController.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Storage.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "slicing/MeshCutter.h"
#include "slicing/MeshSerializer.h"
#include "slicing/TempMesh.h"
#include "slicing/VolumeCalculation.h"
#include "swipe/CutGeometry.h"
#include "swipe/CutPieces.h"
#include "swipe/ScreenLineRenderer.h"
#include "ui/EffectsController.h"
#include "ui/SoundController.h"

namespace cm {

namespace {

std::shared_ptr<Mesh> OwnMesh(SceneObject* obj) {
  MeshHolder* f = obj->GetBehaviour<MeshHolder>();
  if (!f) throw NullReference("no mesh filter on " + obj->name);
  f->mesh();  // makes the per-object instance
  return f->commonMesh;
}

}  // namespace

CutGeometry MouseSlice::Geometry() const {
  return CutGeometry(plane->transform(), lineRenderer ? lineRenderer->cam.get() : nullptr);
}

void MouseSlice::FrameTick() {
  if (!preview) return;
  std::vector<Vector3> loop;
  const bool dragging = lineRenderer && lineRenderer->dragging && ScreenLineRenderer::startT && ScreenLineRenderer::endT;
  SceneObject* block = GameController::gc ? GameController::gc->mainObj.get() : nullptr;
  if (dragging && block && plane) {
    const Vector3 s0 = ScreenLineRenderer::startT->position(), e0 = ScreenLineRenderer::endT->position();
    const CutGeometry geometry = Geometry();
    const float front = CutGeometry::NearestDepth(plane->transform()->forward());
    const Vector3 s = geometry.OnFrontFace(s0, front), e = geometry.OnFrontFace(e0, front);
    if (Vector3::Distance(s0, e0) > lineRenderer->sensitivity && geometry.SwipeCrossesSliceable(s, e))
      loop = geometry.CutOutline(block, s, e);
  }
  preview->SetPositions(loop);
}

void MouseSlice::Setup() { meshCutter = std::make_shared<MeshCutter>(kCutterArraySize); }

void MouseSlice::OnEnable() { Subscribe(); }

void MouseSlice::Start() {
  // A scene built in code may hand over `lineRenderer` after enabling this behaviour.
  Subscribe();
}

void MouseSlice::Subscribe() {
  if (lineRenderer && !subscription_.id)
    subscription_.id = lineRenderer->OnLineDrawn.Subscribe(
        [this](Vector3 b, Vector3 e, Vector3 d) { OnLineDrawn(b, e, d); });
}

void MouseSlice::OnDisable() {
  if (lineRenderer && subscription_.id) lineRenderer->OnLineDrawn.Unsubscribe(subscription_.id);
  subscription_.id = 0;
}

void MouseSlice::OnLineDrawn(Vector3 /*start*/, Vector3 /*end*/, Vector3 /*depth*/) {
  try {
    // The markers lie where the pointer's rays hit the swipe surface; the cut goes through the
    // points where those rays meet the face toward the camera, so that on that face it lands
    // under the drawn line and still runs along the depth axis, changing only the silhouette.
    const float front = CutGeometry::NearestDepth(plane->transform()->forward());
    const CutGeometry geometry = Geometry();
    const Vector3 s = geometry.OnFrontFace(ScreenLineRenderer::startT->position(), front);
    const Vector3 e = geometry.OnFrontFace(ScreenLineRenderer::endT->position(), front);
    Vector3 dir = (s - e).normalized();
    if (dir == Vector3::zero()) dir = Vector3::right();
    // Not normalized: its length is the sine of the angle between the depth axis and the swipe.
    const Vector3 normal = Vector3::Cross(plane->transform()->forward(), dir);
    if (drawPlane) DrawPlane(s, e, normal);
    SliceObjects(s, e, normal);
  } catch (const std::exception& ex) {
    // A failed cut leaves the object being cut as it was; the game goes on.
    Log::Error(ex.what());
  }
}

void MouseSlice::DrawPlane(Vector3 start, Vector3 end, Vector3 normalVec) {
  Transform* t = plane->transform();
  t->setLocalRotation(Quaternion::FromToRotation(Vector3::up(), normalVec));
  t->setPosition((start + end) / 2.0f);
  plane->SetShown(true);
}

void MouseSlice::SliceObjects(Vector3 point, Vector3 point2, Vector3 normal) {
  Required(SoundController::sc, "SoundController::sc").PlaySound(SoundController::sCut);
  // A swipe beside the block (on the lane, in the sky) cuts nothing.
  const CutGeometry geometry = Geometry();
  if (!geometry.SwipeCrossesSliceable(point, point2)) return;
  // Sparks run round the cut as it is now, before the block comes apart.
  if (EffectsController* fx = EffectsController::ec)
    if (SceneObject* block = GameController::gc ? GameController::gc->mainObj.get() : nullptr)
      fx->Sliced(geometry.CutOutline(block, point, point2));

  const std::vector<SceneObject*> objs = SceneObject::FindAllWithTag("Sliceable");
  std::vector<Transform*> positives, negatives;
  bool anyCut = false;
  for (SceneObject* obj : objs) {
    Transform* t = obj->transform();
    const Vector3 m = t->InverseTransformDirection(normal);
    const Vector3 p = t->WorldToLocal(point);
    slicePlane = Plane(m, p);
    if (SliceObject(slicePlane, obj, positives, negatives)) anyCut = true;
  }
  if (anyCut) SeparateMeshes(positives, negatives, normal);
}

bool MouseSlice::SliceObject(Plane& plane_, SceneObject* obj, std::vector<Transform*>& positiveObjects,
                             std::vector<Transform*>& negativeObjects) {
  std::shared_ptr<Mesh> mesh = OwnMesh(obj);

  if (!meshCutter->SliceMesh(*mesh, plane_)) {
    // Not cut: the whole object moves with the side its first vertex lies on.
    const Vector3 v = meshCutter->GetFirstVertex();
    (plane_.GetDistanceToPoint(v) >= 0.0f ? positiveObjects : negativeObjects).push_back(obj->transform());
    return false;
  }

  const bool positiveBigger = meshCutter->PositiveMesh().surfacearea > meshCutter->NegativeMesh().surfacearea;
  biggerMesh = positiveBigger ? &meshCutter->PositiveMesh() : &meshCutter->NegativeMesh();
  smallerMesh = positiveBigger ? &meshCutter->NegativeMesh() : &meshCutter->PositiveMesh();

  Transform* t = obj->transform();
  SceneObject* copy = SceneObject::CopyTemplate(obj, t->position(), t->rotation(), ObjectContainer.get());
  std::shared_ptr<Mesh> copyMesh = OwnMesh(copy);

  ReplaceMesh(mesh, *biggerMesh, nullptr);
  ReplaceMesh(copyMesh, *smallerMesh, nullptr);

  (positiveBigger ? positiveObjects : negativeObjects).push_back(t);
  (positiveBigger ? negativeObjects : positiveObjects).push_back(copy->transform());

  const float volObj = VolumeCalculation::Calc(*mesh);
  const float volCopy = VolumeCalculation::Calc(*copyMesh);

  const int objLayer = obj->layer;
  obj->name = "MainObject";
  mc = CutPieces::RenewCollider(obj, mesh);

  copy->layer = 0;
  if (ColliderDetector* cd = copy->GetBehaviour<ColliderDetector>()) SceneObject::Destroy(cd);
  mcm = CutPieces::RenewCollider(copy, copyMesh);

  float kept;
  if (volObj > volCopy) {
    CutPieces::PaintCutFace(obj, *mesh, cutFaceMaterial);
    CutPieces::PaintCutFace(copy, *copyMesh, cutFaceMaterial);
    CutPieces::Drop(copy, obj);
    if (onPieces)
      onPieces(obj, copy);
    else
      CutPieces::RebuildLane(mesh.get());
    copy->tag = "Player";
    CutPieces::UntagDropped(copy);
    kept = volObj;
  } else {
    // The copy rides on: it must also take the cut object's place, or the game would follow a
    // falling piece (see HandOver).
    CutPieces::HandOver(obj, copy, objLayer);
    CutPieces::PaintCutFace(obj, *mesh, cutFaceMaterial);
    CutPieces::PaintCutFace(copy, *copyMesh, cutFaceMaterial);
    obj->tag = "Player";
    CutPieces::UntagDropped(obj);
    CutPieces::Drop(obj, copy);
    if (onPieces)
      onPieces(copy, obj);
    else
      CutPieces::RebuildLane(copyMesh.get());
    Log::Info("1b");
    kept = volCopy;
  }
  GameController::mainObjMass = kept;
  return true;
}

void MouseSlice::ReplaceMesh(const std::shared_ptr<Mesh>& mesh, const TempMesh& tempMesh, MeshCollider* collider) {
  CutPieces::WriteHalf(mesh, tempMesh, collider);
}

void MouseSlice::SeparateMeshes(const std::vector<Transform*>& positives, const std::vector<Transform*>& negatives,
                                Vector3 worldPlaneNormal) {
  const Vector3 offset = worldPlaneNormal * separation;
  for (Transform* t : positives) t->Translate(offset);
  for (Transform* t : negatives) t->Translate(-offset);
}

void MouseSlice::CacheItem(const std::string& url, const Mesh& mesh) {
  const std::string path = Storage::Combine(Storage::persistentDataPath(), url);
  std::string error;
  if (!Storage::WriteAllBytes(path, MeshSerializer::WriteMesh(&mesh, true), &error)) {
    Log::Error("CacheItem: " + error);
    return;
  }
  Log::Info(path);
}

}  // namespace cm
