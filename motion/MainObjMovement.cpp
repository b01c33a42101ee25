#include "motion/MainObjMovement.h"

#include <cstdio>
#include <sstream>

#include "motion/LookAt.h"
#include "motion/MotionHooks.h"
#include "motion/NearestPointIndex.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace cm {

namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

LookAt& LookAhead() {
  if (!LookAt::lat) throw NullReference("LookAt.lat is not set");
  return *LookAt::lat;
}

/// The second "_"-separated part of a name ("CurveNull_TL" gives "TL"), or "" when there is none.
std::string CornerCode(const Transform* point) {
  const Transform* parent = point->parent();
  if (!parent) return "";
  const std::string& n = parent->sceneObject()->name;
  size_t first = n.find('_');
  if (first == std::string::npos) return "";
  size_t second = n.find('_', first + 1);
  return n.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

std::string Num(float f) {
  std::ostringstream o;
  o << f;
  return o.str();
}

std::string Vec(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

Circle* FindCircle() {
  for (auto& o : Engine::current().scene().objects()) {
    if (!o->alive() || !o->isShownInTree()) continue;
    if (Circle* c = o->GetBehaviour<Circle>(); c && c->isShownAndEnabled()) return c;
  }
  return nullptr;
}

}  // namespace

MainObjMovement& MainObjMovement::Instance() {
  if (!mom) throw NullReference("MainObjMovement.mom is not set");
  return *mom;
}

void MainObjMovement::setStartmove(bool on) {
  _startmove = on;
  Log::Info(std::string("<color=orange>StartMove: </color>") + (on ? "True" : "False"));
}

void MainObjMovement::Start() {
  kidstep = 0;
  tempkids.clear();
  for (SceneObject* o : SceneObject::FindAllWithTag("ElPoints")) tempkids.emplace_back(o->transform());
  SortPathObjects();
}

void MainObjMovement::PopulateList() {
  // A turn left over from the previous run (the level may end at a turn's entry, or fail on a
  // curve) would otherwise spin the new path's first point around the old pivot.
  // The old entry rides on the pivot, so the level teardown missed it; it goes with the pivot at
  // the end of the frame but is still found now, and must not join the new path.
  Transform* oldPivot = cObj ? cObj->transform() : nullptr;
  if (rotating || cObj) {
    SceneObject::Destroy(cObj.get());
    cObj = nullptr;
    rotating = false;
  }
  tempkids.clear();
  for (SceneObject* o : SceneObject::FindAllWithTag("ElPoints"))
    if (!oldPivot || !o->transform()->IsChildOf(oldPivot)) tempkids.emplace_back(o->transform());
  SortPathObjects();
}

Transform* MainObjMovement::GetClosestEnemy(Vector3 from) {
  int best = -1;
  float bestDistance = 0;
  for (size_t i = 0; i < tempkids.size(); ++i) {
    Transform* t = tempkids[i].get();
    if (!t) continue;
    float d = Vector3::Distance(t->position(), from);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  if (best < 0) return nullptr;
  Transform* chosen = tempkids[static_cast<size_t>(best)].get();
  tempkids.erase(tempkids.begin() + best);
  return chosen;
}

void MainObjMovement::SortPathObjects() {
  kidstep = 0;
  targetkids.clear();
  SceneObject* start = MotionHooks::StartObject();
  if (!start) throw NullReference("GameController.gc.startObj is not set");
  Transform* startPoint = start->transform()->Find("Point");
  if (!startPoint) throw NullReference("the start object \"" + start->name + "\" has no child \"Point\"");
  targetkids.emplace_back(startPoint);
  // The same chain as GetClosestEnemy taken over and over, but each world position is worked
  // out once and the nearest point found through a grid instead of a scan of all of them.
  std::vector<Vector3> positions(tempkids.size());
  std::vector<bool> live(tempkids.size());
  for (size_t i = 0; i < tempkids.size(); ++i) {
    if (Transform* t = tempkids[i].get()) {
      positions[i] = t->position();
      live[i] = true;
    }
  }
  NearestPointIndex index(positions, live);
  targetkids.reserve(1 + static_cast<size_t>(index.remaining()));
  Vector3 from = startPoint->position();
  for (int a = 0;; ++a) {
    int i = index.TakeClosest(from);
    if (i < 0) break;
    Transform* next = tempkids[static_cast<size_t>(i)].get();
    SceneObject* o = next->sceneObject();
    if (!Contains(o->name, "rot")) o->name += "_" + std::to_string(a);
    targetkids.emplace_back(next);
    from = positions[static_cast<size_t>(i)];
  }
  // What a scan would leave behind: the entries already gone.
  std::erase_if(tempkids, [](const Ref<Transform>& t) { return t.get() != nullptr; });
  target = startPoint->sceneObject();
  if (targetkids.size() >= 2) LookAhead().target = targetkids[1];
}

Transform* MainObjMovement::PathPoint(int i) const {
  if (i < 0 || i >= static_cast<int>(targetkids.size())) return nullptr;
  return targetkids[static_cast<size_t>(i)].get();
}

void MainObjMovement::SetLookAhead(int i, bool remember) {
  Transform* p = PathPoint(i);
  LookAhead().target = p;
  if (remember) lookat = p ? p->sceneObject() : nullptr;
}

void MainObjMovement::FrameTick() {
  if (Input::KeyPressed(Key::Space)) speed = 30;
  if (Input::KeyReleased(Key::Space)) speed = 5;
  if (_startmove) FlyBaby();
  if (Input::KeyPressed(Key::X)) FindExtremeXZ();
}

void MainObjMovement::FlyBaby() {
  int& k = kidstep;
  const int count = static_cast<int>(targetkids.size());

  if (rotating) {
    RotateCobj();
    Transform* exit = PathPoint(k + 1);
    if (target && exit && Vector3::Distance(target->transform()->position(), exit->position()) < 0.3f) {
      // The entry rides on the pivot and goes with it.
      SceneObject::Destroy(cObj.get());
      rotating = false;
      k += 2;
      Transform* next = PathPoint(k);
      target = next ? next->sceneObject() : nullptr;
      if (k + 3 < count) SetLookAhead(k + 3, false);
    }
  }

  if (!target) return;
  Transform* self = transform();
  Vector3 goal = target->transform()->position();
  self->setPosition(Vector3::MoveTowards(self->position(), goal, speed * Time::deltaTime()));
  if (Vector3::Distance(self->position(), goal) >= 0.001f || rotating) return;

  // Arrived. With nothing after this point the path has run out: end the level rather than
  // stand here with movement on.
  if (k + 1 >= count) {
    MotionHooks::CallEndLevel();
    return;
  }
  k += 1;
  Transform* next = PathPoint(k);
  if (!next) return;  // destroyed: the next frame passes on to the following index
  target = next->sceneObject();

  if (Contains(target->name, "rot")) {
    BeginTurn(next);
    rotating = true;
    if (k + 2 >= count) {
      MotionHooks::CallEndLevel();
      return;
    }
    SetLookAhead(k + 2, true);
  } else {
    if (k + 1 >= count) {
      MotionHooks::CallEndLevel();
      return;
    }
    SetLookAhead(k + 1, true);
  }
}

bool MainObjMovement::TurnFor(const std::string& code, bool entryEndsWithR, Vector3 e, Vector3 x, Vector3& centre,
                              int& sense) {
  // The centre is the third corner of the right angle that entry and exit span on the ground.
  Vector3 exitX_entryZ(x.x, e.y, e.z);
  Vector3 entryX_exitZ(e.x, e.y, x.z);
  if (code == "BL" || code == "TR") {
    centre = entryEndsWithR ? exitX_entryZ : entryX_exitZ;
    sense = entryEndsWithR ? 1 : -1;
  } else if (code == "BR") {
    centre = entryEndsWithR ? entryX_exitZ : exitX_entryZ;
    sense = entryEndsWithR ? 1 : -1;
  } else if (code == "TL") {
    centre = entryEndsWithR ? exitX_entryZ : entryX_exitZ;
    sense = entryEndsWithR ? -1 : 1;
  } else {
    centre = Vector3(0, e.y, 0);
    return false;
  }
  return true;
}

void MainObjMovement::BeginTurn(Transform* entry) {
  Transform* exit = PathPoint(kidstep + 1);
  Vector3 e = entry->position();
  Vector3 x = exit ? exit->position() : e;
  const std::string& name = entry->sceneObject()->name;
  bool endsWithR = !name.empty() && name.back() == 'R';
  TurnFor(CornerCode(entry), endsWithR, e, x, center, dir);
  cObj = SceneObject::CopyTemplate(centarObj.operator->(), center, centarObj->transform()->rotation());
}

void MainObjMovement::RotateCobj() {
  Transform* pivot = cObj->transform();
  if (!circle) circle = FindCircle();
  if (circle) circle->transform()->setPosition(pivot->position());
  float a = pivot->eulerAngles().y;
  Transform* entry = PathPoint(kidstep);
  if (!entry) throw NullReference("the turn's entry point is gone");
  target = entry->sceneObject();
  if (entry->parent() != pivot) entry->SetParent(pivot, true);
  pivot->setEulerAngles({0, a + speed * Time::deltaTime() * static_cast<float>(dir) * kPI * 2, 0});
}

void MainObjMovement::FindExtremeXZ() {
  if (!currentMesh) throw NullReference("MainObjMovement.currentMesh is not set");
  for (const Vector3& v : currentMesh->vertices) Log::Info(Num(v.x));
  const Bounds& b = currentMesh->bounds;
  Log::Info("center " + Vec(b.center) + ", min " + Vec(b.min()) + ", max " + Vec(b.max()) + ", extents " +
            Vec(b.extents));
}

}  // namespace cm
