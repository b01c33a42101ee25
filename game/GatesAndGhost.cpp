/*
 * Mounts gates on level elements, puts them in path order, turns them, and keeps one trigger copy
 * of the block's shape in the gate at hand. CreatePortal appends to the controller's lists while
 * the level is built. SortPortals then replaces Portals and pathobj using the path follower's
 * points, and RotatePortals compares neighbours in that sorted pathobj, so it must run second.
 * CreateDetectionObject finds its gate through LaneParent's parent and replaces the previous
 * ghost.
 */
#include "game/GatesAndGhost.h"

#include <cstdio>

#include "game/AddObjects.h"
#include "game/ControllerCalls.h"
#include "game/DetectPassInAdvance.h"
#include "game/GameController.h"
#include "game/PartElement.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace cm {

using namespace controller;

namespace {
// The element that owns a path point is the point's parent.
SceneObject* ElementOf(Transform* point) {
  // A null point or one without a parent gives null, so callers test the result before using it.
  return point && point->parent() ? point->parent()->sceneObject() : nullptr;
}
}  // namespace

void GatesAndGhost::CreatePortal(GameController& game, SceneObject* go, const std::string& type) {
  // The text "S" asks for no gate and is not an error; LevelBuild exempts it from its template
  // check too.
  if (type == "S") return;
  AddObjects* holder = go ? go->GetBehaviour<AddObjects>() : nullptr;
  SceneObject* pp = holder ? holder->PortalPoint.get() : nullptr;
  if (!pp) {
    Log::Error("CreatePortal: " + (go ? go->name : std::string("?")) + " has no portal point; gate " + LevelTable::Quote(type) +
               " is not mounted");
    return;
  }
  SceneObject* tmpl = Engine::current().templates().Load("Portals/" + type);
  if (!tmpl || !game.Carrier) {
    Log::Error("CreatePortal: no gate template \"Portals/" + type + "\" or no carrier template");
    return;
  }
  pp->tag = "PortalPoint";
  game.carrierobj = SceneObject::CopyTemplate(game.Carrier.get(), pp->transform());
  if (Transform* parent = pp->transform()->parent()) pp->transform()->setForward(parent->forward());
  game.carrierobj->transform()->setLocalPosition({0, 0, 0});

  SceneObject* g = SceneObject::CopyTemplate(tmpl, game.carrierobj->transform());
  g->tag = "Portal";
  g->transform()->setLocalRotation(Quaternion::identity());
  if (PartElement* part = g->GetBehaviourInChildren<PartElement>(true)) {
    Rigidbody* rb = part->sceneObject()->AddBehaviour<Rigidbody>();
    rb->isKinematic = true;
    part->controller = &game;
  } else {
    Log::Error("CreatePortal: gate " + LevelTable::Quote(type) + " has no gate part");
  }
  game.fordelete.push_back(game.carrierobj);
  game.fordelete.push_back(g);
  // Gates arrive here in the order of the level's cells, as whole template copies. SortPortals
  // later replaces the list with the objects that carry the PartElement, in path order.
  game.Portals.push_back(g);
}

std::vector<Transform*> GatesAndGhost::PathOrder() {
  std::vector<Transform*> order;
  // Without a path follower the order is empty, and SortPortals then empties both Portals and
  // pathobj.
  if (MainObjMovement::mom)
    for (auto& p : MainObjMovement::mom->targetkids) order.push_back(p.get());
  return order;
}

void GatesAndGhost::SortPortals(GameController& game) {
  std::vector<Transform*> path = PathOrder();
  std::vector<Ref<SceneObject>> gates;
  SceneObject* gateElement = nullptr;
  for (Transform* p : path) {
    SceneObject* e = ElementOf(p);
    // An element can own several path points, so its gate is taken at the first one. With gates on
    // A and C, the points A A B C C give two gates, A's and C's.
    if (!e || e == gateElement) continue;
    if (PartElement* part = e->GetBehaviourInChildren<PartElement>(true)) {
      gates.push_back(part->sceneObject());
      gateElement = e;
    }
  }
  std::vector<Ref<SceneObject>> elements;
  for (Transform* p : path) {
    SceneObject* e = ElementOf(p);
    if (!e) continue;
    // Adjacent repeats collapse, so the points A A B C C become the elements A B C.
    if (elements.empty() || elements.back().get() != e) elements.push_back(e);
  }
  game.Portals = std::move(gates);
  game.pathobj = std::move(elements);
}

void GatesAndGhost::RotatePortals(GameController& game) {
  const auto& pathobj = game.pathobj;
  // Starts at 1 because the turn is judged from the element before; the first element's gate stays
  // as mounted.
  for (size_t i = 1; i < pathobj.size(); ++i) {
    SceneObject* e = pathobj[i].get();
    SceneObject* prev = pathobj[i - 1].get();
    if (!e || !prev) continue;
    PartElement* part = e->GetBehaviourInChildren<PartElement>(true);
    if (!part || !part->transform()->parent()) continue;
    Vector3 p = part->transform()->position();
    Vector3 r = part->transform()->right();
    Vector3 from = prev->transform()->position();
    // The gate's right axis must point toward the previous element. With the part at the origin,
    // right (1,0,0) and the previous element at (-5,0,0), the distances are 6 and 4, so the gate
    // makes a half turn. Equal distances leave it alone.
    if (Vector3::Distance(from, p + r) > Vector3::Distance(from, p - r)) {
      Transform* gateCopy = part->transform()->parent();
      Vector3 euler = gateCopy->localAngles();
      euler.y += 180;
      gateCopy->setLocalEulerAngles(euler);
    }
  }
}

void GatesAndGhost::CreateDetectionObject(GameController& game) {
  const Ref<Behaviour>& passMark = game.passMark;
  if (passMark) passMark->transform()->SetParent(nullptr);
  if (!game.LaneParent || !game.LaneParent->transform()->parent() || !game.mainObj) return;
  PartElement* part = game.LaneParent->transform()->parent()->sceneObject()->GetBehaviourInChildren<PartElement>(true);
  if (!part || !part->transform()->parent()) return;

  // The old ghost goes only after the checks above have passed; an early return leaves it in
  // place.
  if (detectionObject) SceneObject::Destroy(detectionObject.get());
  // The flag is static and outlives a ghost, so a contact of the old one must not count for the
  // new one.
  DetectPassInAdvance::collided = false;

  char name[32];
  std::snprintf(name, sizeof name, "Ghost%03d", ghostObjcount);
  SceneObject* ghost = SceneObject::Create(name);
  MeshCollider* mc = ghost->AddBehaviour<MeshCollider>();
  Transform* gt = ghost->transform();
  gt->SetParent(part->transform()->parent(), false);
  gt->setLocalEulerAngles({-90, game.mainObj->transform()->localAngles().y, 0});
  gt->setLocalPosition({0, 0, 0});
  gt->setLocalScale({0.95f, 0.95f, 0.95f});
  // The ghost keeps the shape as it is now; later cuts make a new ghost.
  const Mesh* m = CurrentMesh(game.mainObj);
  // With no current mesh the collider gets an empty mesh instead of a null pointer.
  mc->commonMesh = m ? std::make_shared<Mesh>(*m) : std::make_shared<Mesh>();
  mc->convex = true;
  mc->isTrigger = true;
  ghost->AddBehaviour<DetectPassInAdvance>();

  Vector3 e = gt->eulerAngles();
  Log::Info(std::string(name) + " euler: (" + FloatText(e.x) + ", " + FloatText(e.y) + ", " + FloatText(e.z) + ")");
  if (passMark) {
    passMark->transform()->setPosition(gt->position());
    // Adding 90 to x undoes the ghost's own -90 tilt: world angles (-90, 30, 0) give the mark (0,
    // -60, 0).
    passMark->transform()->setEulerAngles({e.x + 90, e.y - 90, e.z});
  }
  GameHooks::Call(GameHooks::HideSign);
  detectionObject = ghost;
  ++ghostObjcount;
}

}  // namespace cm
