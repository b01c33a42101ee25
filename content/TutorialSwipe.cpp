#include "content/TutorialSwipe.h"

#include <algorithm>
#include <cmath>

#include "content/CutPlanner.h"
#include "content/GameScene.h"
#include "content/HoleShapes.h"
#include "editor/EditorController.h"
#include "game/GameController.h"
#include "game/PartElement.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Input.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "slicing/VolumeCalculation.h"

namespace cm {

std::string TutorialSwipe::ShapeName(std::string name) {
  for (const std::string suffix : {" (Clone)", "(Clone)"})
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      name.erase(name.size() - suffix.size());
  return name;
}

bool TutorialSwipe::Wanted() {
  GameController* gc = GameController::gc;
  MainObjMovement* mom = MainObjMovement::mom;
  if (Vars::currentLevel != 0 || !gc || !mom || !gc->mainObj || gc->mainObj->destroyPending()) return false;
  if (EditorController::playTestLevel == Vars::currentLevel) return false;  // the designer knows the swipe
  if (!gc->tutorialActive && !mom->startmove()) return false;
  if (GameController::gate != 0 || Input::ButtonHeld(0)) return false;
  MeshHolder* mf = gc->mainObj->GetBehaviour<MeshHolder>();
  // Whole: the unit cube's volume; the first cut takes it below.
  return mf && mf->commonMesh && VolumeCalculation::VolumeOfMesh(*mf->commonMesh) > 0.999f;
}

std::vector<Vector2> TutorialSwipe::BlockSilhouette() {
  GameController* gc = GameController::gc;
  if (!gc || !gc->mainObj || !gc->mainObjParent) return {};
  MeshHolder* mf = gc->mainObj->GetBehaviour<MeshHolder>();
  if (!mf || !mf->commonMesh) return {};
  std::vector<Vector2> pts;
  for (const Vector3& v : mf->commonMesh->vertices) {
    Vector3 p = gc->mainObjParent->WorldToLocal(gc->mainObj->transform()->LocalToWorld(v));
    pts.push_back({p.x, p.y});
  }
  return CutPlanner::ConvexHull(pts);
}

bool TutorialSwipe::Swipe(const Camera* camera, Vector2& from, Vector2& to) {
  GameController* gc = GameController::gc;
  const int next = GameController::gate;
  if (!camera || !gc || !gc->mainObjParent || next < 0 || next >= static_cast<int>(gc->Portals.size())) return false;
  SceneObject* portal = gc->Portals[next].get();
  // Until the gates are sorted the list holds the unsorted copies, not their parts.
  if (!portal || !portal->GetBehaviour<PartElement>() || !portal->transform()->parent()) return false;
  const HoleShapes::Shape* shape = HoleShapes::Find(ShapeName(portal->transform()->parent()->sceneObject()->name));
  std::vector<Vector2> sil = BlockSilhouette();
  if (!shape || sil.size() < 3) return false;
  // Which edge to cut first is the autopilot's choice (a deeper margin would make the sides the
  // block clears by a little look like cuts too); the line shown then runs deeper in.
  CutPlanner::Plan plan = CutPlanner::PlanCuts(sil, shape->outline, kPlanMargin);
  if (plan.cuts.empty()) return false;
  const Vector2 d = (plan.cuts[0].b - plan.cuts[0].a).normalized();
  const Vector2 a = plan.cuts[0].a + Vector2(-d.y, d.x) * (kDepth - kPlanMargin);
  // The cut's line clipped to a square round the block, so the swipe starts and ends beside it.
  float t0 = -1e9f, t1 = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    const float o = axis == 0 ? a.x : a.y, dd = axis == 0 ? d.x : d.y;
    if (std::fabs(dd) < 1e-9f) {
      if (std::fabs(o) > kReach) return false;
      continue;
    }
    float u = (-kReach - o) / dd, v = (kReach - o) / dd;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
  }
  if (t1 - t0 < 0.2f) return false;
  // The swipe surface runs through the block's centre, and the cut contains the depth axis.
  auto screen = [&](float t) {
    const Vector2 p = a + d * t;
    const Vector3 s = camera->WorldToScreen(gc->mainObjParent->LocalToWorld(Vector3(p.x, p.y, GameScene::kSwipeSurfaceOffset)));
    return Vector2(s.x, s.y);
  };
  from = screen(t0);
  to = screen(t1);
  if (from.y < to.y) std::swap(from, to);  // a slash downward, as players swipe
  return true;
}

}  // namespace cm
