/*
 * Drives a real Engine frame by frame and checks when routines, behaviour hooks, system calls,
 * destroys and input become visible. Behaviours append short tags to one shared vector, so a
 * comparison of that vector proves the order of the calls. Time advances only by the seconds
 * passed to Frame, which makes each due time a sum that can be worked out by hand. Routines are
 * started between frames, so what they do at once lands in the vector before the next Frame call
 * adds anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

using namespace cm;

namespace {
// Points at the running fixture's log. The hooks and routines below write through it without a
// null check, so they may run only between SetUp and TearDown.
std::vector<std::string>* trace = nullptr;

struct Phases : BehaviourT<Phases> {
  std::string tag;
  void FrameTick() override { trace->push_back(tag + ".update"); }
  void LateTick() override { trace->push_back(tag + ".late"); }
};

struct Runner : BehaviourT<Runner> {
  Routine WaitOneFrame() {
    trace->push_back("r.first");
    co_await NextFrame{};
    trace->push_back("r.after-frame");
  }
  // The Ref is taken by value and so lives in the coroutine frame; it is tested on resumption,
  // which shows whether the object was already gone at that point.
  Routine WaitEnd(Ref<SceneObject> doomed) {
    co_await EndOfFrame{};
    trace->push_back(doomed ? "end.sees-alive" : "end.sees-gone");
  }
  // Writes nothing before its wait, and then the number of the frame that resumed it.
  Routine Seconds(float s) {
    co_await WaitSeconds{s};
    trace->push_back("seconds@" + std::to_string(Time::frameCount()));
  }
  // Has no exit of its own, so it stops only when something outside drops it.
  Routine Forever() {
    for (;;) {
      co_await NextFrame{};
      trace->push_back("tick");
    }
  }
};

struct Recorder : EngineSystem {
  void PhysicsStep(float) override { trace->push_back("physics"); }
  void Render() override { trace->push_back("render"); }
};

class EngineTest : public testing::Test {
 protected:
  void SetUp() override { trace = &log; }
  // TearDown runs before the engine member is destroyed, so a hook that traced during the engine's
  // teardown would write through null.
  void TearDown() override { trace = nullptr; }
  std::vector<std::string> log;
  Engine engine;
};
}  // namespace

TEST_F(EngineTest, RoutineFirstStepRunsInsideTheCaller) {
  Runner* r = SceneObject::Create("r")->AddBehaviour<Runner>();
  r->StartRoutine(r->WaitOneFrame());
  EXPECT_EQ(log, std::vector<std::string>{"r.first"});
}

// The expected list spells out one whole frame: physics, updates, routines waiting for the next
// frame, late ticks, render, destroys, then end-of-frame routines.
TEST_F(EngineTest, FrameOrder) {
  Recorder rec;
  engine.AddSystem(&rec);
  SceneObject* o = SceneObject::Create("o");
  o->AddBehaviour<Phases>()->tag = "a";
  Runner* r = o->AddBehaviour<Runner>();
  // Uses up the first frame, so that the compared log holds one ordinary frame; its entries are
  // cleared next.
  engine.Frame(0.02f);  // start frame
  log.clear();
  // Writes r.first at once, before Frame is entered, which is why that entry precedes physics.
  r->StartRoutine(r->WaitOneFrame());
  SceneObject* doomed = SceneObject::Create("doomed");
  SceneObject::Destroy(doomed);
  r->StartRoutine(r->WaitEnd(doomed));
  engine.Frame(0.02f);
  // The end-of-frame routine ran in the frame it was started from the outside, after destroys.
  EXPECT_EQ(log, (std::vector<std::string>{"r.first", "physics", "a.update", "r.after-frame", "a.late", "render",
                                           "end.sees-gone"}));
}

TEST_F(EngineTest, SecondsAreScaledAndNeverResumeInTheSameFrame) {
  Runner* r = SceneObject::Create("r")->AddBehaviour<Runner>();
  engine.Frame(0.1f);                         // frame 1
  r->StartRoutine(r->Seconds(0.25f));        // due at t = 0.35
  r->StartRoutine(r->Seconds(0.0f));         // zero seconds: next frame
  engine.Frame(0.1f);                         // frame 2, t = 0.2
  EXPECT_EQ(log, std::vector<std::string>{"seconds@2"});
  // From here each 0.1 frame adds 0.05 of scaled time, so the wait due at 0.35 needs three more
  // frames instead of two.
  Time::setTimeScale(0.5f);
  engine.Frame(0.1f);                         // t = 0.25
  engine.Frame(0.1f);                         // t = 0.30
  EXPECT_EQ(log.size(), 1u);
  engine.Frame(0.1f);                         // t = 0.35
  EXPECT_EQ(log.back(), "seconds@5");
  // Five frames of 0.1 give 0.5: the time scale does not touch real time.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.5f, 1e-6);
}

// A pause holds both clocks the game reads, whatever the time scale (slow motion, a wait on
// real time), while real time goes on; waits due during it come due only after it.
TEST_F(EngineTest, APauseHoldsScaledAndUnscaledFrameTimesButNotRealTime) {
  Runner* r = SceneObject::Create("r")->AddBehaviour<Runner>();
  engine.Frame(0.1f);
  r->StartRoutine(r->Seconds(0.15f));  // due at t = 0.25
  Time::setTimeScale(0.5f);
  Time::setPaused(true);
  // At half scale these five frames would bring time from 0.1 to 0.35, past the due 0.25, so an
  // empty log afterwards shows that the pause held the wait.
  for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
  EXPECT_NEAR(Time::time(), 0.1f, 1e-6);
  // One running frame and five paused ones, 0.1 each.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.6f, 1e-6);
  EXPECT_TRUE(log.empty());
  Time::setPaused(false);
  Time::setTimeScale(1);
  engine.Frame(0.1f);  // t = 0.2
  EXPECT_TRUE(log.empty());
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-6);
  engine.Frame(0.1f);  // t = 0.3
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(EngineTest, RoutineStopsWithItsObject) {
  SceneObject* o = SceneObject::Create("o");
  Runner* r = o->AddBehaviour<Runner>();
  r->StartRoutine(r->Forever());
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  // Started before the first frame, the routine ticks once in each of the two frames.
  EXPECT_EQ(log.size(), 2u);
  SceneObject::Destroy(o);
  engine.Frame(0.02f);  // still alive during this frame's routine phase
  EXPECT_EQ(log.size(), 3u);
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  EXPECT_EQ(log.size(), 3u);
  // The routine is dropped from the scheduler as well, not merely left unresumed.
  EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(EngineTest, StartRunsBeforeFirstUpdateOfBehavioursMadeDuringAFrame) {
  struct Spawner : BehaviourT<Spawner> {
    bool done = false;
    void FrameTick() override {
      // Without this guard a new child would appear every frame and the second frame's log would
      // no longer settle the matter.
      if (done) return;
      done = true;
      SceneObject::Create("child")->AddBehaviour<Phases>()->tag = "child";
    }
  };
  SceneObject::Create("s")->AddBehaviour<Spawner>();
  engine.Frame(0.02f);
  EXPECT_TRUE(log.empty());  // made during FrameTick: waits for its start next frame
  engine.Frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"child.update", "child.late"}));
}

// Queued events take effect in the next Frame. Pressed and released are marks for that one frame,
// while held is a state that lasts until the release.
TEST(Input, PressAndReleaseInOneFrameAreBothSeen) {
  Engine e;
  Input::QueuePointerDown({10, 20});
  Input::QueuePointerUp({30, 40});
  e.Frame(0.02f);
  EXPECT_TRUE(Input::ButtonPressed(0));
  EXPECT_TRUE(Input::ButtonReleased(0));
  EXPECT_FALSE(Input::ButtonHeld(0));
  // The position is that of the last event applied, here the release at (30, 40).
  EXPECT_EQ(Input::pointerPosition().x, 30);
  Input::QueuePointerDown({5, 5});
  e.Frame(0.02f);
  EXPECT_TRUE(Input::ButtonHeld(0));
  EXPECT_FALSE(Input::ButtonReleased(0));
  // A frame without events clears the pressed mark and leaves the button held.
  e.Frame(0.02f);
  EXPECT_FALSE(Input::ButtonPressed(0));
  EXPECT_TRUE(Input::ButtonHeld(0));
  Input::QueueKey(Key::Space, true);
  e.Frame(0.02f);
  EXPECT_TRUE(Input::KeyPressed(Key::Space));
  e.Frame(0.02f);
  EXPECT_FALSE(Input::KeyPressed(Key::Space));
  EXPECT_TRUE(Input::KeyHeld(Key::Space));
}
