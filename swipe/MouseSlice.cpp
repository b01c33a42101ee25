#include "swipe/MouseSlice.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "game/ColliderDetector.h"
#include "game/GameController.h"
#include "game/MainObjectAnchor.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Storage.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshDrawer.h"
#include "slicing/MeshCutter.h"
#include "slicing/MeshSerializer.h"
#include "slicing/TempMesh.h"
#include "slicing/VolumeCalculation.h"
#include "swipe/ScreenLineRenderer.h"
#include "ui/EffectsController.h"
#include "ui/LateDestroy.h"
#include "ui/SoundController.h"

namespace cm {

namespace {

// Per-vertex tangents from positions, normals and texture coordinates (w is the bitangent sign).
void RecalculateTangents(Mesh& mesh) {
  const size_t n = mesh.vertices.size();
  std::vector<Vector3> tan(n), bit(n);
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    const Vector3 e1 = mesh.vertices[b] - mesh.vertices[a], e2 = mesh.vertices[c] - mesh.vertices[a];
    Vector2 w1, w2;
    if (mesh.uv.size() == n) {
      w1 = mesh.uv[b] - mesh.uv[a];
      w2 = mesh.uv[c] - mesh.uv[a];
    }
    const float det = w1.x * w2.y - w2.x * w1.y;
    const float r = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    const Vector3 t = (e1 * w2.y - e2 * w1.y) * r;
    const Vector3 bt = (e2 * w1.x - e1 * w2.x) * r;
    for (int k : {a, b, c}) {
      tan[k] += t;
      bit[k] += bt;
    }
  }
  mesh.tangents.assign(n, Vector4(1, 0, 0, 1));
  for (size_t i = 0; i < n; ++i) {
    const Vector3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
    Vector3 t = (tan[i] - nrm * Vector3::Dot(nrm, tan[i])).normalized();
    if (t.sqrMagnitude() == 0.0f) {
      // No usable texture gradient (the cap's (0, 0) coordinates): any axis across the normal.
      t = Vector3::Cross(nrm, std::fabs(nrm.x) < 0.9f ? Vector3::right() : Vector3::up()).normalized();
    }
    const float w = Vector3::Dot(Vector3::Cross(nrm, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
    mesh.tangents[i] = Vector4(t, w);
  }
  mesh.MarkChanged();
}

std::shared_ptr<Mesh> OwnMesh(SceneObject* obj) {
  MeshHolder* f = obj->GetBehaviour<MeshHolder>();
  if (!f) throw NullReference("no mesh filter on " + obj->name);
  f->mesh();  // makes the per-object instance
  return f->commonMesh;
}

float Cross2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Whether segments ab and cd share a point (touching counts).
bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float d1 = Cross2(b - a, c - a), d2 = Cross2(b - a, d - a);
  const float d3 = Cross2(d - c, a - c), d4 = Cross2(d - c, b - c);
  return ((d1 <= 0 && d2 >= 0) || (d1 >= 0 && d2 <= 0)) && ((d3 <= 0 && d4 >= 0) || (d3 >= 0 && d4 <= 0));
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const float u = Cross2(b - a, p - a), v = Cross2(c - b, p - b), w = Cross2(a - c, p - c);
  return (u >= 0 && v >= 0 && w >= 0) || (u <= 0 && v <= 0 && w <= 0);
}

}  // namespace

bool MouseSlice::SwipeCrossesSliceable(Vector3 s, Vector3 e) const {
  // Seen along the depth axis, the cut sweeps the swipe segment; it must meet some triangle.
  const Transform* ref = plane->transform();
  const Vector3 right = ref->right(), up = ref->up();
  auto flat = [&](Vector3 p) { return Vector2(Vector3::Dot(p, right), Vector3::Dot(p, up)); };
  const Vector2 a = flat(s), b = flat(e);
  for (SceneObject* obj : SceneObject::FindAllWithTag("Sliceable")) {
    const MeshHolder* f = obj->GetBehaviour<MeshHolder>();
    if (!f || !f->commonMesh) continue;
    const Mesh& mesh = *f->commonMesh;
    const Transform* t = obj->transform();
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      Vector2 v[3];
      for (int k = 0; k < 3; ++k) {
        const size_t at = static_cast<size_t>(mesh.triangles[i + k]);
        if (at >= mesh.vertices.size()) return false;
        v[k] = flat(t->LocalToWorld(mesh.vertices[at]));
      }
      if (InTriangle(a, v[0], v[1], v[2]) || SegmentsMeet(a, b, v[0], v[1]) || SegmentsMeet(a, b, v[1], v[2]) ||
          SegmentsMeet(a, b, v[2], v[0]))
        return true;
    }
  }
  return false;
}

float MouseSlice::NearestDepth(Vector3 axis) {
  float nearest = std::numeric_limits<float>::infinity();
  for (SceneObject* obj : SceneObject::FindAllWithTag("Sliceable")) {
    const MeshHolder* f = obj->GetBehaviour<MeshHolder>();
    if (!f || !f->commonMesh) continue;
    const Transform* t = obj->transform();
    for (const Vector3& v : f->commonMesh->vertices) nearest = std::min(nearest, Vector3::Dot(axis, t->LocalToWorld(v)));
  }
  return nearest;
}

Vector3 MouseSlice::OnFrontFace(Vector3 p, float front) const {
  const Camera* cam = lineRenderer ? lineRenderer->cam.get() : nullptr;
  if (!cam || !plane || !std::isfinite(front)) return p;
  const Vector3 depth = plane->transform()->forward();
  const Ray ray = cam->ScreenPointToRay(cam->WorldToScreen(p));
  const float along = Vector3::Dot(depth, ray.direction);
  // A sight line across the depth axis never reaches the face: the marker stays.
  if (std::fabs(along) < 1e-4f) return p;
  return ray.origin + ray.direction * ((front - Vector3::Dot(depth, ray.origin)) / along);
}

void MouseSlice::FrameTick() {
  if (!preview) return;
  std::vector<Vector3> loop;
  const bool dragging = lineRenderer && lineRenderer->dragging && ScreenLineRenderer::startT && ScreenLineRenderer::endT;
  SceneObject* block = GameController::gc ? GameController::gc->mainObj.get() : nullptr;
  if (dragging && block && plane) {
    const Vector3 s0 = ScreenLineRenderer::startT->position(), e0 = ScreenLineRenderer::endT->position();
    const float front = NearestDepth(plane->transform()->forward());
    const Vector3 s = OnFrontFace(s0, front), e = OnFrontFace(e0, front);
    if (Vector3::Distance(s0, e0) > lineRenderer->sensitivity && SwipeCrossesSliceable(s, e)) loop = CutOutline(block, s, e);
  }
  preview->SetPositions(loop);
}

std::vector<Vector3> MouseSlice::CutOutline(SceneObject* obj, Vector3 s, Vector3 e) const {
  const Vector3 depth = plane->transform()->forward();
  const Vector3 along = (s - e).normalized();
  const Vector3 n = Vector3::Cross(depth, along).normalized();
  if (n == Vector3::zero()) return {};
  std::vector<Vector3> points;
  auto add = [&](Vector3 p) {
    for (const Vector3& q : points)
      if ((q - p).sqrMagnitude() < 1e-8f) return;
    points.push_back(p);
  };
  // The block and what rides inside it (the back object on its face toward the camera).
  std::vector<const MeshHolder*> filters;
  std::vector<Transform*> stack{obj->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (const MeshHolder* f = t->sceneObject()->GetBehaviour<MeshHolder>(); f && f->commonMesh) filters.push_back(f);
    for (Transform* c : t->children()) stack.push_back(c);
  }
  for (const MeshHolder* f : filters) {
    const Mesh& mesh = *f->commonMesh;
    const Transform* t = f->transform();
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      Vector3 v[3];
      for (int k = 0; k < 3; ++k) {
        const size_t at = static_cast<size_t>(mesh.triangles[i + k]);
        if (at >= mesh.vertices.size()) return {};
        v[k] = t->LocalToWorld(mesh.vertices[at]);
      }
      for (int k = 0; k < 3; ++k) {
        const Vector3 a = v[k], b = v[(k + 1) % 3];
        const float da = Vector3::Dot(n, a - s), db = Vector3::Dot(n, b - s);
        if ((da < 0) != (db < 0)) add(a + (b - a) * (da / (da - db)));
      }
    }
  }
  if (points.size() < 3) return {};
  Vector3 c;
  for (const Vector3& p : points) c += p;
  c = c / static_cast<float>(points.size());
  // The block is convex, so its cut is a convex polygon: the hull of the crossing points (those
  // of the pieces inside fall within it), in order round its centre.
  auto angle = [&](Vector3 p) { return std::atan2(Vector3::Dot(p - c, depth), Vector3::Dot(p - c, along)); };
  std::sort(points.begin(), points.end(), [&](Vector3 a, Vector3 b) { return angle(a) < angle(b); });
  auto cross2 = [&](Vector3 o, Vector3 a, Vector3 b) {
    const float ax = Vector3::Dot(a - o, along), ay = Vector3::Dot(a - o, depth);
    const float bx = Vector3::Dot(b - o, along), by = Vector3::Dot(b - o, depth);
    return ax * by - ay * bx;
  };
  // Drop points that do not turn the same way as the rest (inside or on an edge of the hull).
  for (bool changed = true; changed && points.size() > 3;) {
    changed = false;
    for (size_t i = 0; i < points.size() && points.size() > 3; ++i) {
      const Vector3 prev = points[(i + points.size() - 1) % points.size()], next = points[(i + 1) % points.size()];
      if (cross2(prev, points[i], next) <= 1e-7f) {
        points.erase(points.begin() + static_cast<long>(i));
        changed = true;
        break;
      }
    }
  }
  // Just outside the faces, so the faces in front hide the far side and none hides the near one.
  for (Vector3& p : points) p += (p - c).normalized() * kPreviewLift;
  return points;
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
    const float front = NearestDepth(plane->transform()->forward());
    const Vector3 s = OnFrontFace(ScreenLineRenderer::startT->position(), front);
    const Vector3 e = OnFrontFace(ScreenLineRenderer::endT->position(), front);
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
  if (!SwipeCrossesSliceable(point, point2)) return;
  // Sparks run round the cut as it is now, before the block comes apart.
  if (EffectsController* fx = EffectsController::ec)
    if (SceneObject* block = GameController::gc ? GameController::gc->mainObj.get() : nullptr)
      if (plane) fx->Sliced(CutOutline(block, point, point2));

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
  mc = RenewCollider(obj, mesh);

  copy->layer = 0;
  if (ColliderDetector* cd = copy->GetBehaviour<ColliderDetector>()) SceneObject::Destroy(cd);
  mcm = RenewCollider(copy, copyMesh);

  float kept;
  if (volObj > volCopy) {
    PaintCutFace(obj, *mesh);
    PaintCutFace(copy, *copyMesh);
    Drop(copy, obj);
    if (onPieces)
      onPieces(obj, copy);
    else
      RebuildLane(mesh.get());
    copy->tag = "Player";
    UntagDropped(copy);
    kept = volObj;
  } else {
    // The copy rides on: it must also take the cut object's place, or the game would follow a
    // falling piece (see HandOver).
    HandOver(obj, copy, objLayer);
    PaintCutFace(obj, *mesh);
    PaintCutFace(copy, *copyMesh);
    obj->tag = "Player";
    UntagDropped(obj);
    Drop(obj, copy);
    if (onPieces)
      onPieces(copy, obj);
    else
      RebuildLane(copyMesh.get());
    Log::Info("1b");
    kept = volCopy;
  }
  GameController::mainObjMass = kept;
  return true;
}

MeshCollider* MouseSlice::RenewCollider(SceneObject* obj, std::shared_ptr<Mesh> mesh) {
  if (MeshCollider* old = obj->GetBehaviour<MeshCollider>()) SceneObject::Destroy(old);
  MeshCollider* c = obj->AddBehaviour<MeshCollider>();
  c->convex = true;
  c->isTrigger = true;
  c->commonMesh = std::move(mesh);
  return c;
}

void MouseSlice::Drop(SceneObject* piece, SceneObject* kept) {
  LateDestroy* late = piece->AddBehaviour<LateDestroy>();
  // Off the path, so it never hangs over the block: it leaves the block's parent, keeps the
  // travel it had and is thrown sideways (away from the kept piece), away from the camera and down.
  late->leaveParent = true;
  // The travel it had: the mover's pace, also while a pause (the first level's lesson) holds
  // the block, which then sets off again without it.
  Vector3 travel;
  if (MainObjMovement* mom = MainObjMovement::mom; mom && mom->sceneObject())
    travel = mom->transform()->forward() * mom->speed;
  auto centre = [](SceneObject* o) {
    const MeshHolder* f = o->GetBehaviour<MeshHolder>();
    return f && f->commonMesh ? o->transform()->LocalToWorld(f->commonMesh->bounds.center) : o->transform()->position();
  };
  const Camera* cam = Camera::main();
  Vector3 away = cam ? cam->transform()->forward() : Vector3::forward();
  away.y = 0;
  away = away.normalized();
  Vector3 side = centre(piece) - centre(kept);
  side.y = 0;
  // A piece cut off the top sits straight above: it goes off to the right.
  side = side.magnitude() > 1e-3f ? side.normalized() : (cam ? cam->transform()->right() : Vector3::right());
  late->velocity = travel + side * kDropSideways + away * kDropAway + Vector3(0, -kDropDown, 0);
  // It tips over outward, its top going away from the kept piece.
  late->spin = Vector3::Cross(Vector3::up(), side) * kDropTip;
}

void MouseSlice::PaintCutFace(SceneObject* piece, const Mesh& mesh) const {
  for (Transform* c : std::vector<Transform*>(piece->transform()->children()))
    if (c->sceneObject()->name == kCutFaceName) SceneObject::Destroy(c->sceneObject());
  if (!cutFaceMaterial) return;
  // The cutter makes every cap vertex new, with uv (0, 0); the block's own faces have corners
  // at other coordinates, and cutting a cap again keeps its (0, 0). So a triangle whose three
  // corners sit at (0, 0) is a cut face.
  auto face = std::make_shared<Mesh>();
  face->name = kCutFaceName;
  const size_t nv = mesh.vertices.size();
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    bool cap = true;
    for (int k = 0; k < 3 && cap; ++k) {
      const auto at = static_cast<size_t>(mesh.triangles[i + k]);
      cap = at < nv && at < mesh.uv.size() && at < mesh.normals.size() && mesh.uv[at] == Vector2(0, 0);
    }
    if (!cap) continue;
    for (int k = 0; k < 3; ++k) {
      const auto at = static_cast<size_t>(mesh.triangles[i + k]);
      face->triangles.push_back(static_cast<int32_t>(face->vertices.size()));
      face->vertices.push_back(mesh.vertices[at] + mesh.normals[at] * kCutFaceLift);
      face->normals.push_back(mesh.normals[at]);
      face->uv.push_back(mesh.uv[at]);
    }
  }
  if (face->triangles.empty()) return;
  face->RecalculateBounds();
  SceneObject* o = SceneObject::Create(kCutFaceName, piece->transform());
  o->layer = piece->layer;
  o->transform()->setLocalPosition(Vector3::zero());
  o->transform()->setLocalRotation(Quaternion::identity());
  o->transform()->setLocalScale(Vector3::one());
  o->AddBehaviour<MeshHolder>()->commonMesh = face;
  o->AddBehaviour<MeshDrawer>()->setMaterial(cutFaceMaterial);
}

void MouseSlice::UntagDropped(SceneObject* piece) {
  // A copy duplicates the children too (the back object hangs under the block), and a duplicate
  // still tagged "Sliceable" would be cut by the next swipe while it falls, overwriting the mass
  // and the lane with a stale shape.
  std::vector<Transform*> stack(piece->transform()->children().begin(), piece->transform()->children().end());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (t->sceneObject()->HasTag("Sliceable")) t->sceneObject()->tag = "Player";
    stack.insert(stack.end(), t->children().begin(), t->children().end());
  }
}

void MouseSlice::HandOver(SceneObject* from, SceneObject* to, int layer) {
  // The copy was made under ObjectContainer, on layer 0 and without a ColliderDetector: as the
  // piece that rides on it takes the cut object's parent, layer, contact check, name, children
  // and the game's references, so it keeps moving with the mover, passes gates and can fail on
  // a wall; the falling cut object loses the contact check, so it cannot fail the run.
  Transform* ft = from->transform();
  Transform* tt = to->transform();
  // Both halves are in the cut object's mesh frame, so the copy needs its whole placement, scale
  // included: under a scaled parent (the back object's anchor) the copy's own scale is not it.
  tt->SetParent(ft->parent(), false);
  tt->setLocalPosition(ft->localPosition());
  tt->setLocalRotation(ft->localRotation());
  tt->setLocalScale(ft->localScale());
  to->layer = layer;
  from->layer = 0;
  to->name = from->name;
  if (ColliderDetector* cd = from->GetBehaviour<ColliderDetector>()) {
    SceneObject::Destroy(cd);
    to->AddBehaviour<ColliderDetector>();
  }
  // The copy's children were duplicated before the rest of this swipe ran; the cut object's own
  // children (the back object and the anchor chain) move across instead, keeping their local
  // placement under the same world frame.
  for (Transform* c : std::vector<Transform*>(tt->children())) SceneObject::Destroy(c->sceneObject());
  for (Transform* c : std::vector<Transform*>(ft->children())) c->SetParent(tt, false);

  // A missing controller is reported by the lane rebuild, after the pieces are sorted out.
  if (GameController* game = GameController::gc) {
    if (game->mainObj.get() == from) game->mainObj = to;
    if (game->backObject.get() == from) game->backObject = to;
    for (Ref<SceneObject>& o : game->fordelete)
      if (o.get() == from) o = to;
  }
  if (Transform* parent = tt->parent())
    if (MainObjectAnchor* anchor = parent->sceneObject()->GetBehaviour<MainObjectAnchor>())
      if (anchor->child.get() == from) anchor->child = to;
}

void MouseSlice::RebuildLane(Mesh* kept) {
  // The cut itself is done by now; a failing lane rebuild must not leave both pieces
  // "Sliceable" or the mass stale, so it is logged here and the dispatch goes on.
  try {
    Required(GameController::gc, "GameController::gc").CreateLaneParent(kept);
  } catch (const std::exception& ex) {
    Log::Error(ex.what());
  }
}

void MouseSlice::ReplaceMesh(const std::shared_ptr<Mesh>& mesh, const TempMesh& tempMesh, MeshCollider* collider) {
  mesh->Clear();
  mesh->vertices.assign(tempMesh.vertices.begin(), tempMesh.vertices.end());
  mesh->triangles.assign(tempMesh.triangles.begin(), tempMesh.triangles.end());
  mesh->RecalculateBounds();
  mesh->normals.assign(tempMesh.normals.begin(), tempMesh.normals.end());
  mesh->uv.assign(tempMesh.uvs.begin(), tempMesh.uvs.end());
  RecalculateTangents(*mesh);
  if (collider && collider->enabled()) {
    collider->commonMesh = mesh;
    collider->convex = true;
  }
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
