/*
 * Builds the block and what depends on it, with most of the objects held by the controller and
 * only the drop copy kept here. MakeNewMainObject hangs a back object on the block's anchor and
 * has the lane built; CreateLaneParent sets that lane at the gate GameController::gate points to
 * and draws the outline from the block's mesh. At the end MakeDropObject copies the block, leaves
 * its look standing through ShowBlockLook and hides the original.
 */
#include "game/MainObjectAndLane.h"

#include <cmath>

#include "game/ColliderDetector.h"
#include "game/ControllerCalls.h"
#include "game/GameController.h"
#include "game/MainObjectAnchor.h"
#include "motion/DrawLines.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshDrawer.h"

namespace cm {

using namespace controller;

void MainObjectAndLane::MakeNewMainObject(GameController& game) {
  Ref<SceneObject>& mainObj = game.mainObj;
  if (mainObj) SceneObject::Destroy(mainObj.get());
  if (!game.MainObjPrefab) {
    Log::Error("MakeNewMainObject: no main object template");
    return;
  }
  mainObj = SceneObject::CopyTemplate(game.MainObjPrefab.get(), game.mainObjParent.get());
  mainObj->tag = "Sliceable";
  mainObj->name = "MainObject";
  mainObj->transform()->setLocalEulerAngles({-90, 0, 90});

  MainObjectAnchor* anchor = mainObj->GetBehaviourInChildren<MainObjectAnchor>(true);
  // Without an anchor there is no back object, but the lane is still built so that the block has
  // one to follow.
  if (!anchor) {
    Log::Error("Missing anchor");
    game.CreateLaneParent();
    return;
  }
  Ref<SceneObject>& backObject = game.backObject;
  game.backObjAnchor = anchor->transform();
  // Copied before anchor->child is set, so the copy's own anchor is still unlinked, as in the
  // template. That makes it the free end MakeDropObject looks for.
  backObject = SceneObject::CopyTemplate(mainObj.get(), anchor->transform());
  backObject->transform()->setLocalPosition({-0.15f, 0, 0});
  backObject->transform()->setLocalRotation(Quaternion::identity());
  anchor->child = backObject;
  if (Renderer* r = backObject->GetBehaviour<Renderer>()) r->setMaterial(game.BackObjMat);
  // The back object is for show: without its detector and collider, only the block itself takes
  // part in collisions.
  if (auto* cd = backObject->GetBehaviour<ColliderDetector>()) SceneObject::Destroy(cd);
  if (auto* mc = backObject->GetBehaviour<MeshCollider>()) SceneObject::Destroy(mc);

  game.CreateLaneParent();

  backObject->transform()->setLocalScale({1, 1, 1});
  // Scaling the anchor stretches the back object hanging on it. A total of 900 gives 0.9001; the
  // added 0.1 keeps the scale off zero at the start, where it is 0.0001.
  anchor->transform()->setLocalScale({(GameController::totalScore + 0.1f) / 1000.0f, 1, 1});
}

void MainObjectAndLane::CreateLaneParent(GameController& game, const Mesh* mesh) {
  Log::Info("CreateLaneParent");
  const Mesh* m = mesh ? mesh : CurrentMesh(game.mainObj);
  const int gate = GameController::gate;
  Ref<SceneObject>& LaneParent = game.LaneParent;
  // Past the last gate nothing is rebuilt and the old lane stays.
  if (gate < static_cast<int>(game.Portals.size())) {
    // The outline's lines are separate objects and are destroyed along with the lane; the list
    // that held them is emptied before the next outline is drawn.
    if (LaneParent) {
      if (DrawLines::drl())
        for (auto& lr : DrawLines::drl()->myLineRenderers)
          if (lr) SceneObject::Destroy(lr->sceneObject());
      SceneObject::Destroy(LaneParent.get());
    }
    SceneObject* g = game.Portals[gate].get();
    // The lane hangs on the carrier, one level above the gate copy, so the offsets below are in
    // the carrier's axes and not turned with the gate.
    Transform* gateCopy = g ? g->transform()->parent() : nullptr;
    Transform* carrier = gateCopy ? gateCopy->parent() : nullptr;
    if (!carrier || !game.LaneParentObj) {
      Log::Error("CreateLaneParent: gate " + std::to_string(gate) + " has no carrier, or there is no lane template");
    } else {
      LaneParent = SceneObject::CopyTemplate(game.LaneParentObj.get(), carrier);
      float y = gateCopy->localAngles().y;
      Transform* lane = LaneParent->transform();
      // Euler angles read back with float noise; an unturned copy reads 0 (or just under 360).
      if (std::fabs(Scalar::DeltaAngle(y, 0)) < 0.01f) {
        // The lane lies on the opposite side, facing the other way, for a turned copy. A reading
        // of 359.995 differs from 0 by 0.005 and counts as unturned.
        lane->setLocalPosition({0, 0, -0.78f});
        lane->setLocalEulerAngles({0, 180, 0});
      } else {
        lane->setLocalPosition({0, 0, 0.78f});
        lane->setLocalEulerAngles({0, 0, 0});
      }
      if (DrawLines::drl() && m) {
        DrawLines::drl()->myLineRenderers.clear();
        DrawLines::drl()->CreateNewMesh(*m, LaneParent.get());
      }
      // Unscaled and not lifted: the outline is the block's true section, where it meets the hole.
      lane->setLocalScale({1, 1, 1});
    }
  }
  // Runs in every case, also past the last gate or after the error above.
  game.CreateDetectionObject();
}

// The block is hidden once its drop copy is made, yet the scene stays on the screen until the
// result panel stands in front of it: `holder` shows the block's look where it stopped (its
// meshes and materials, nothing that collides or moves), in place of the block.
void MainObjectAndLane::ShowBlockLook(const GameController& game, SceneObject* holder) {
  // Clears the looks of an earlier level end; whatever else hangs under the holder goes too.
  for (Transform* c : holder->transform()->children()) SceneObject::Destroy(c->sceneObject());
  for (MeshDrawer* r : game.mainObj->GetBehavioursInChildren<MeshDrawer>()) {
    MeshHolder* mf = r->sceneObject()->GetBehaviour<MeshHolder>();
    if (!mf || !mf->commonMesh) continue;
    SceneObject* look = SceneObject::Create("BlockLook", holder->transform());
    Transform* t = look->transform();
    t->setPosition(r->transform()->position());
    t->setRotation(r->transform()->rotation());
    const Vector3 s = r->transform()->lossyScale(), h = holder->transform()->lossyScale();
    // Dividing by the holder's world scale cancels it out: a part of scale 2 under a holder of
    // scale 4 gets 0.5. No axis of the holder may have scale 0.
    t->setLocalScale({s.x / h.x, s.y / h.y, s.z / h.z});
    look->AddBehaviour<MeshHolder>()->commonMesh = mf->commonMesh;
    look->AddBehaviour<MeshDrawer>()->setMaterial(r->sharedMaterial);
  }
}

void MainObjectAndLane::MakeDropObject(GameController& game) {
  const Ref<SceneObject>& mainObj = game.mainObj;
  if (finalGameObjectOld) SceneObject::Destroy(finalGameObjectOld.get());
  if (!mainObj) return;
  SceneObject* c = SceneObject::CopyTemplate(mainObj.get(), nullptr);
  // The copy must neither report collisions nor play the block's animation.
  if (auto* cd = c->GetBehaviour<ColliderDetector>()) SceneObject::Destroy(cd);
  if (auto* an = c->GetBehaviour<Animator>()) SceneObject::Destroy(an);

  MainObjectAnchor* freeEnd = nullptr;
  // If several anchors are free, the last one found is taken.
  for (MainObjectAnchor* a : c->GetBehavioursInChildren<MainObjectAnchor>(true))
    if (!a->child) freeEnd = a;
  if (!freeEnd) {
    Log::Error("Missing anchor");
  } else {
    Transform* at = freeEnd->transform();
    // Turns the chain round so that it hangs from its free end. The anchor has to leave the copy
    // first, or the copy would become a child of its own descendant.
    at->SetParent(nullptr);
    c->transform()->SetParent(at);
    at->SetParent(GameHooks::DropHolder ? GameHooks::DropHolder() : nullptr);
    at->setLocalPosition({0, 0, 0});
    at->setLocalEulerAngles({0, 0, 90});
    finalGameObjectOld = at->sceneObject();
  }
  if (SceneObject* final3dObject = game.final3dObject.get()) {
    Vector3 p = mainObj->transform()->position();
    // The holder is placed before the looks are added: they are set in world coordinates, and
    // moving it later would carry them along.
    final3dObject->transform()->setPosition({p.x, 0, p.z});
    final3dObject->transform()->setEulerAngles({0, mainObj->transform()->eulerAngles().y, 0});
    game.ShowBlockLook(final3dObject);
  }
  mainObj->SetShown(false);
}

}  // namespace cm
