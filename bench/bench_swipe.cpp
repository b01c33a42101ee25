// The release frame of one swipe on the game's own block: the level built through GameApp, the
// run started, the press and the move injected in earlier frames, and only the frame with the
// release timed (plane, cut, mesh replace, volumes, colliders, lane with outline, ghost).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "game/GameController.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/LayoutRect.h"
#include "ui/LateDestroy.h"

using namespace cm;

namespace {

// The game with a run in progress on level 0, the tutorial pause over.
class RunningGame {
 public:
  RunningGame() : app_(engine_), pilot_(engine_, app_.scene()) {
    Log::SetEcho(false);
    const GameScene::Handles& h = app_.scene();
    pilot_.Step();
    Until([&] { return Ready(); }, 600, "the level never became ready");
    pilot_.Tap(h.startButton->rectTransform()->screenRect().center());
    GameController* gc = GameController::gc;
    Until([&] { return gc->tutorialActive || MainObjMovement::mom->startmove(); }, 60, "the run did not start");
    if (Until([&] { return gc->tutorialActive; }, 30, nullptr)) {
      pilot_.Tap({Screen::width() * 0.5f, Screen::height() * 0.35f});
      Until([&] { return !gc->tutorialActive && MainObjMovement::mom->startmove(); }, 60, "the tutorial did not end");
    }
    moverPosition_ = h.mover->transform()->position();
    moverRotation_ = h.mover->transform()->rotation();
  }

  Autopilot& pilot() { return pilot_; }
  Engine& engine() { return engine_; }

  // A fresh uncut block at the same place, no dropped pieces, no swipe in progress.
  void Reset() {
    for (SceneObject* o : SceneObject::FindAllWithTag("Player"))
      if (o->GetBehaviour<LateDestroy>()) SceneObject::Destroy(o);
    GameController::gc->MakeNewMainObject();
    const GameScene::Handles& h = app_.scene();
    h.mover->transform()->setPosition(moverPosition_);
    h.mover->transform()->setRotation(moverRotation_);
    pilot_.Step();  // destroys applied, the new block's colliders in the world
    if (!MainObjMovement::mom->startmove()) throw std::runtime_error("the run stopped");
  }

  // The press and the move of a swipe across the block's cross-section line a -> b.
  Vector2 PressAndMove(Vector2 a, Vector2 b) {
    Vector2 from, to;
    if (!pilot_.SwipePoints(a, b, from, to)) throw std::runtime_error("swipe off the screen");
    Input::QueuePointerMove(from);
    Input::QueuePointerDown(from);
    pilot_.Step();
    Input::QueuePointerMove(to);
    pilot_.Step();
    Input::QueuePointerUp(to);
    return to;
  }

  size_t BlockVertices() const {
    GameController* gc = GameController::gc;
    const MeshHolder* mf = gc->mainObj ? gc->mainObj->GetBehaviour<MeshHolder>() : nullptr;
    return mf && mf->commonMesh ? mf->commonMesh->vertices.size() : 0;
  }

 private:
  bool Ready() const {
    GameController* gc = GameController::gc;
    const GameScene::Handles& h = app_.scene();
    if (!gc || !MainObjMovement::mom || gc->Portals.empty() || !gc->mainObj) return false;
    return h.startButton->sceneObject()->isShownInTree() && h.startButton->interactable && gc->LaneParent;
  }

  bool Until(const std::function<bool()>& done, int frames, const char* failure) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      pilot_.Step();
    }
    if (done()) return true;
    if (failure) throw std::runtime_error(failure);
    return false;
  }

  Engine engine_;
  GameApp app_;
  Autopilot pilot_;
  Vector3 moverPosition_;
  Quaternion moverRotation_;
};

// A slanted cut through the upper part of the block's cross-section (the block spans -0.5..0.5).
void BM_SwipeRelease(benchmark::State& state) {
  RunningGame game;
  const Vector2 a(-1.0f, 0.05f), b(1.0f, 0.35f);
  size_t cutVertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.Reset();
    const size_t before = game.BlockVertices();
    game.PressAndMove(a, b);
    state.ResumeTiming();
    game.pilot().Step();  // the release frame
    state.PauseTiming();
    cutVertices = game.BlockVertices();
    if (cutVertices == before) {
      state.SkipWithError("the swipe did not cut the block");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["block_vertices"] = static_cast<double>(cutVertices);
}
BENCHMARK(BM_SwipeRelease)->Unit(benchmark::kMicrosecond);

// The same release frame and the frame after it, where the physics step builds the new pieces'
// collision shapes.
void BM_SwipeReleaseAndNextFrame(benchmark::State& state) {
  RunningGame game;
  const Vector2 a(-1.0f, 0.05f), b(1.0f, 0.35f);
  for (auto _ : state) {
    state.PauseTiming();
    game.Reset();
    const size_t before = game.BlockVertices();
    game.PressAndMove(a, b);
    state.ResumeTiming();
    game.pilot().Step();
    game.pilot().Step();
    state.PauseTiming();
    if (game.BlockVertices() == before) {
      state.SkipWithError("the swipe did not cut the block");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SwipeReleaseAndNextFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
