// Steady play allocates nothing per frame: the block riding its path with the whole game scene
// running, counted by replacing the global allocation functions in this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Log.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/LayoutRect.h"

namespace {
// Counts calls, not bytes, and frees do not lower it. Relaxed order is enough because only the
// total is read, as a difference between two loads.
std::atomic<long> allocations{0};

// malloc(0) may return null, which would be taken for a failure and thrown as bad_alloc, so an
// empty request asks for one byte.
void* Allocate(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t align = static_cast<std::size_t>(a);
  // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 20 bytes
  // at alignment 16 become (20 + 15) / 16 * 16 = 32.
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
// Does not go through Allocate: that throws on failure, while this form has to return null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
// Every operator new here takes its memory from malloc or aligned_alloc, and free accepts both, so
// all forms of delete come down to it. Replace the set as a whole.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace cm {
namespace {

TEST(FrameAllocations, SixHundredFramesOfTravelAllocateNothing) {
  Log::SetEcho(false);
  Engine engine;
  GameApp app(engine);
  Autopilot pilot(engine, app.scene());
  pilot.Step();
  Vars::currentLevel = 1;  // past the tutorial pause of level 0
  GameController::gc->ReadData();
  ASSERT_TRUE(pilot.WaitFor([&] { return pilot.LevelReady(); }, 10));
  pilot.Tap(app.scene().startButton->rectTransform()->screenRect().center());
  ASSERT_TRUE(pilot.WaitFor([&] { return MainObjMovement::mom->startmove(); }, 1));
  pilot.WaitFor([] { return false; }, 1);  // the start's one-off work: level map, first ticks
  // Slow enough that 600 frames end before the first wall (path length >= straight distance).
  const float dt = 1.0f / 60.0f;
  const int frames = 600;
  // Stops 3 short of the first gate, so no wall contact or gate pass falls inside the counted
  // frames.
  float reach = pilot.DistanceFromGate(0) - 3;
  ASSERT_GT(reach, 1);
  // 600 frames of 1/60 s last 10 s: a reach of 30 gives speed 3, and a reach of 60 is capped at 5.
  MainObjMovement::mom->speed = std::min(5.0f, reach / (static_cast<float>(frames) * dt));
  Vector3 before = app.scene().mainObjParent->position();

  // Only the steps stand between the two loads. The checks come afterwards, since they may
  // allocate themselves.
  const long start = allocations.load();
  for (int i = 0; i < frames; ++i) pilot.Step();
  const long counted = allocations.load() - start;

  // A count of zero proves nothing if the block stood still, crashed or left the first stretch, so
  // these checks come before it.
  EXPECT_GT(Vector3::Distance(app.scene().mainObjParent->position(), before), 1.0f) << "the block did not travel";
  EXPECT_FALSE(pilot.Collided());
  EXPECT_EQ(GameController::gate, 0);
  EXPECT_EQ(counted, 0) << counted << " allocations in " << frames << " frames";
  RecordProperty("allocations", static_cast<int>(counted));
  Log::SetEcho(true);
}

}  // namespace
}  // namespace cm
