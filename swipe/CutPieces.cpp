#include "swipe/CutPieces.h"

#include <cmath>
#include <exception>

#include "game/ColliderDetector.h"
#include "game/GameController.h"
#include "game/MainObjectAnchor.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "slicing/TempMesh.h"
#include "ui/LateDestroy.h"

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

}  // namespace

MeshCollider* CutPieces::RenewCollider(SceneObject* obj, std::shared_ptr<Mesh> mesh) {
  if (MeshCollider* old = obj->GetBehaviour<MeshCollider>()) SceneObject::Destroy(old);
  MeshCollider* c = obj->AddBehaviour<MeshCollider>();
  c->convex = true;
  c->isTrigger = true;
  c->commonMesh = std::move(mesh);
  return c;
}

void CutPieces::Drop(SceneObject* piece, SceneObject* kept) {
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

void CutPieces::PaintCutFace(SceneObject* piece, const Mesh& mesh, const std::shared_ptr<Material>& cutFaceMaterial) {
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

void CutPieces::UntagDropped(SceneObject* piece) {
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

void CutPieces::HandOver(SceneObject* from, SceneObject* to, int layer) {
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

void CutPieces::RebuildLane(Mesh* kept) {
  // The cut itself is done by now; a failing lane rebuild must not leave both pieces
  // "Sliceable" or the mass stale, so it is logged here and the dispatch goes on.
  try {
    Required(GameController::gc, "GameController::gc").CreateLaneParent(kept);
  } catch (const std::exception& ex) {
    Log::Error(ex.what());
  }
}

void CutPieces::WriteHalf(const std::shared_ptr<Mesh>& mesh, const TempMesh& tempMesh, MeshCollider* collider) {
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

}  // namespace cm
