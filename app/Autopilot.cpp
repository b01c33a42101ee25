#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "content/CutPlanner.h"
#include "content/HoleShapes.h"
#include "content/MeshBuilder.h"
#include "game/GameController.h"
#include "game/PartElement.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/LayoutRect.h"
#include "swipe/CutGeometry.h"
#include "ui/FinalSceneLogic.h"
#include "ui/LateDestroy.h"
#include "ui/UIController.h"

namespace cm {

namespace {

std::string ShapeName(std::string name) {
  for (const char* suffix : {" (Clone)", "(Clone)"}) {
    std::string s(suffix);
    if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
      name.erase(name.size() - s.size());
  }
  return name;
}

Vector2 Centre(Button* b) { return b->rectTransform()->screenRect().center(); }

bool Clickable(Button* b) { return b && b->sceneObject()->isShownInTree() && b->interactable; }

}  // namespace

Autopilot::Autopilot(Engine& engine, const GameScene::Handles& scene) : Autopilot(engine, scene, Options{}) {}

Autopilot::Autopilot(Engine& engine, const GameScene::Handles& scene, Options options)
    : engine_(engine), scene_(scene), options_(options), chance_(options.seed) {}

bool Autopilot::Chance(float p) {
  return p > 0 && std::uniform_real_distribution<float>(0, 1)(chance_) < p;
}

void Autopilot::Step() {
  engine_.Frame(options_.dt);
  ++frames_;
#ifdef __EMSCRIPTEN__
  if (options_.yieldToPage) emscripten_sleep(0);
#endif
  if (engine_.quitRequested()) throw Interrupted{};
}

bool Autopilot::WaitFor(const std::function<bool()>& condition, float seconds) {
  // In double and capped: a tiny frame time must not overflow the count.
  const double frames = std::min(std::ceil(static_cast<double>(seconds) / options_.dt), 1e15);
  for (double i = 0; i < frames; ++i) {
    if (condition()) return true;
    Step();
  }
  return condition();
}

void Autopilot::Linger() {
  if (options_.readSeconds > 0) WaitFor([] { return false; }, options_.readSeconds);
}

void Autopilot::Tap(Vector2 screen, int holdFrames) {
  Input::QueuePointerMove(screen);
  Input::QueuePointerDown(screen);
  Step();
  for (int i = 1; i < holdFrames; ++i) Step();
  Input::QueuePointerUp(screen);
  Step();
}

void Autopilot::Swipe(Vector2 from, Vector2 to) {
  Input::QueuePointerMove(from);
  Input::QueuePointerDown(from);
  Step();
  Input::QueuePointerMove(to);
  Step();
  Input::QueuePointerUp(to);
  Step();
}

std::vector<SceneObject*> Autopilot::RidingBlocks() {
  // The back object hangs inside the block's hierarchy and is cut along with it, but its plane
  // goes through a frame squashed along the depth axis, so its cut is only nearly the same:
  // the block's own shape is the one that meets the wall.
  std::vector<SceneObject*> out;
  for (SceneObject* o : SceneObject::FindAllWithTag("Sliceable")) {
    if (o->destroyPending() || o->GetBehaviourInParent<LateDestroy>()) continue;
    bool inner = false;
    for (Transform* t = o->transform()->parent(); t && !inner; t = t->parent())
      inner = t->sceneObject()->HasTag("Sliceable");
    if (!inner) out.push_back(o);
  }
  return out;
}

bool Autopilot::StraysGone() {
  for (SceneObject* o : SceneObject::FindAllWithTag("Sliceable"))
    if (!o->destroyPending() && o->GetBehaviourInParent<LateDestroy>()) return false;
  return true;
}

std::vector<Vector2> Autopilot::BlockSilhouette() const {
  const Transform* parent = scene_.mainObjParent;
  std::vector<Vector2> pts;
  for (SceneObject* o : RidingBlocks()) {
    MeshHolder* mf = o->GetBehaviour<MeshHolder>();
    if (!mf || !mf->commonMesh) continue;
    for (const Vector3& v : mf->commonMesh->vertices) {
      Vector3 p = parent->WorldToLocal(o->transform()->LocalToWorld(v));
      pts.push_back({p.x, p.y});
    }
  }
  return CutPlanner::ConvexHull(pts);
}

std::vector<Vector2> Autopilot::HoleInBlockFrame(int index) const {
  GameController* gc = GameController::gc;
  if (!gc || index < 0 || index >= static_cast<int>(gc->Portals.size()) || !gc->Portals[index]) return {};
  Transform* copy = gc->Portals[index]->transform()->parent();
  if (!copy) return {};
  const HoleShapes::Shape* shape = HoleShapes::Find(ShapeName(copy->sceneObject()->name));
  if (!shape) return {};
  // Once the gates are turned, the gate copy's +z runs along the travel, so the copy's x-y plane is
  // the block parent's cross-section as the block will stand in the gate, wherever it is now.
  return shape->outline;
}

bool Autopilot::SwipePoints(Vector2 a, Vector2 b, Vector2& from, Vector2& to) const {
  // Clip the line through a and b to a square a little larger than the block.
  const float r = 0.6f;
  Vector2 d = (b - a).normalized();
  float t0 = -1e9f, t1 = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    float o = axis == 0 ? a.x : a.y, dd = axis == 0 ? d.x : d.y;
    if (std::fabs(dd) < 1e-9f) {
      if (std::fabs(o) > r) return false;
      continue;
    }
    float u = (-r - o) / dd, v = (r - o) / dd;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
  }
  if (t1 - t0 < 0.2f) return false;
  float mid = (t0 + t1) * 0.5f, half = (t1 - t0) * 0.5f * 0.95f;
  // The dispatch cuts through the points of the block's face toward the camera under the
  // pointer, along the depth axis: the line is drawn over that face.
  const Vector3 depth = scene_.slicePlane->transform()->forward();
  const float front = CutGeometry::NearestDepth(depth);
  auto screen = [&](Vector2 p) {
    Vector3 w = scene_.mainObjParent->LocalToWorld(Vector3(p.x, p.y, 0));
    if (std::isfinite(front)) w += depth * (front - Vector3::Dot(depth, w));
    Vector3 s = scene_.mainCamera->WorldToScreen(w);
    return Vector2(s.x, s.y);
  };
  from = screen(a + d * (mid - half));
  to = screen(a + d * (mid + half));
  auto onScreen = [](Vector2 p) { return p.x >= 0 && p.y >= 0 && p.x < Screen::width() && p.y < Screen::height(); };
  return onScreen(from) && onScreen(to);
}

float Autopilot::DistanceFromGate(int index) const {
  GameController* gc = GameController::gc;
  if (!gc || index >= static_cast<int>(gc->Portals.size()) || !gc->Portals[index]) return 1e9f;
  return Vector3::Distance(scene_.mainObjParent->position(), gc->Portals[index]->transform()->parent()->position());
}

bool Autopilot::Collided() const { return scene_.ui->panelCollision && scene_.ui->panelCollision->isShown(); }

bool Autopilot::LevelReady() const {
  GameController* gc = GameController::gc;
  if (!gc || !MainObjMovement::mom || MainObjMovement::mom->startmove()) return false;
  if (!Clickable(scene_.startButton)) return false;
  if (gc->Portals.empty()) return false;
  for (const auto& p : gc->Portals)
    if (!p || !p->GetBehaviour<PartElement>()) return false;  // still the unsorted gate copies
  return gc->mainObj && !gc->mainObj->destroyPending();
}

int Autopilot::CarveFor(int index, LevelResult& result) {
  int cuts = 0, refusals = 0;
  float extra = 0;
  // A gate left uncarved: the whole block meets the wall.
  if (Chance(options_.uncarvedGateChance)) return 0;
  for (int attempt = 0; attempt < 24; ++attempt) {
    // A dropped piece carries a copy of the back object, still "Sliceable", until it is removed;
    // a swipe meanwhile would cut it too and leave its volume as the block's mass.
    WaitFor([] { return StraysGone(); }, 1.5f);
    if (Collided() || GameController::gate != index || DistanceFromGate(index) < options_.cutBy) break;
    std::vector<Vector2> sil = BlockSilhouette();
    std::vector<Vector2> hole = HoleInBlockFrame(index);
    if (sil.size() < 3 || hole.size() < 3) {
      result.failures.push_back("gate " + std::to_string(index) + ": no block or no hole to carve");
      break;
    }
    if (Chance(options_.wildSwipeChance)) {
      std::uniform_real_distribution<float> x(0, static_cast<float>(Screen::width())),
          y(0, static_cast<float>(Screen::height()));
      Swipe({x(chance_), y(chance_)}, {x(chance_), y(chance_)});
      ++result.wildSwipes;
      continue;
    }
    CutPlanner::Plan plan = CutPlanner::PlanCuts(sil, hole, options_.margin + extra);
    if (plan.cuts.empty()) {
      if (!plan.ok) result.failures.push_back("gate " + std::to_string(index) + ": no cut keeps the hole side");
      break;
    }
    Vector2 from, to;
    if (!SwipePoints(plan.cuts[0].a, plan.cuts[0].b, from, to)) {
      result.failures.push_back("gate " + std::to_string(index) + ": cut line off the screen");
      break;
    }
    float before = MeshBuilder::SignedArea(sil);
    Swipe(from, to);
    float after = MeshBuilder::SignedArea(BlockSilhouette());
    if (before - after < 1e-5f) {
      // The cutter refused this plane (or the swipe missed): swipe again a hair further in.
      ++result.refusedCuts;
      if (++refusals > 4) {
        result.failures.push_back("gate " + std::to_string(index) + ": cut refused " + std::to_string(refusals) +
                                  " times");
        break;
      }
      extra += 0.002f;
      continue;
    }
    ++cuts;
  }
  result.cuts += cuts;
  return cuts;
}

Autopilot::LevelResult Autopilot::PlayLevel() {
  LevelResult r;
  GameController* gc = GameController::gc;
  const int64_t frames0 = frames_;
  const int crowns0 = gc ? gc->crownsCollected() : 0;
  r.level = Vars::currentLevel;
  const int64_t timeoutFrames =
      static_cast<int64_t>(std::min(static_cast<double>(options_.levelTimeout) / options_.dt, 1e15));

  for (int attempt = 1; attempt <= options_.attemptsPerLevel && !r.completed; ++attempt) {
    r.attempts = attempt;
    if (!WaitFor([&] { return LevelReady(); }, 10)) {
      r.failures.push_back("level " + std::to_string(r.level) + " never became ready");
      break;
    }
    gc = GameController::gc;
    r.gates = static_cast<int>(gc->Portals.size());
    // Watched, the start waits for the splash to go, as a player sees the button only then.
    if (options_.readSeconds > 0)
      WaitFor([] { return !UIController::uic || !UIController::uic->panelLoading ||
                          !UIController::uic->panelLoading->isShownInTree(); }, 2);
    Tap(Centre(scene_.startButton));
    if (!WaitFor([&] { return MainObjMovement::mom->startmove() || gc->tutorialActive; }, 1)) {
      r.failures.push_back("the start button did not start the run");
      break;
    }
    if (r.level == 0) {
      // The tutorial pause comes 0.01 s after the start; a tap away from every button ends it.
      if (WaitFor([&] { return gc->tutorialActive; }, 0.5f)) {
        Linger();
        Tap({Screen::width() * 0.5f, Screen::height() * 0.35f});
        WaitFor([&] { return !gc->tutorialActive; }, 0.5f);
      }
    }
    const int64_t start = frames_;
    bool failed = false;
    while (frames_ - start < timeoutFrames) {
      int k = GameController::gate;
      if (Collided()) {
        failed = true;
        break;
      }
      if (k >= r.gates) break;
      // Carve once the plus of the gate before has been collected (it restores the block).
      WaitFor(
          [&] {
            return Collided() || GameController::gate != k || k == 0 || DistanceFromGate(k - 1) > options_.pastPlus;
          },
          options_.levelTimeout);
      if (Collided() || GameController::gate != k) continue;
      CarveFor(k, r);
      WaitFor([&] { return Collided() || GameController::gate > k; }, 30);
    }
    if (failed) {
      r.collided = true;
      r.failures.push_back("touched the wall of gate " + std::to_string(GameController::gate) + " in attempt " +
                           std::to_string(attempt));
      r.gatesPassed = std::max(r.gatesPassed, GameController::gate);
      WaitFor([&] { return Clickable(scene_.restartButton); }, 2);
      Linger();
      Tap(Centre(scene_.restartButton));
      continue;
    }
    if (!WaitFor([&] { return Clickable(scene_.continueButton); }, 12)) {
      r.failures.push_back("the result screen never offered continue");
      break;
    }
    r.gatesPassed = GameController::gate;
    r.scores = gc->scores;
    r.finalScore = scene_.result->percentage;
    r.bonusDiamonds = scene_.result->bonusDiamonds;
    Button* dbl = scene_.result->btnDouble.get();
    if (Chance(options_.doubleChance) && WaitFor([&] { return Clickable(dbl); }, 1)) {
      Tap(Centre(dbl));
      // The video plays, then the diamonds are doubled and the result screen continues by itself.
      r.doubled = WaitFor([&] { return !Clickable(dbl); }, 3);
    }
    if (!r.doubled) {
      Linger();
      Tap(Centre(scene_.continueButton));
    }
    // Continue flies the diamond for 1.5 s, then prepares the next level.
    WaitFor([&] { return !scene_.result->PanelFinal->isShown(); }, 3);
    r.completed = true;
  }
  r.crownsCollected = (GameController::gc ? GameController::gc->crownsCollected() : 0) - crowns0;
  r.frames = frames_ - frames0;
  return r;
}

std::vector<Autopilot::LevelResult> Autopilot::Play(int count) {
  std::vector<LevelResult> results;
  try {
    for (int i = 0; i < count; ++i) {
      results.push_back(PlayLevel());
      if (!results.back().completed) break;
    }
  } catch (const Interrupted&) {
    interrupted_ = true;
  }
  return results;
}

}  // namespace cm
