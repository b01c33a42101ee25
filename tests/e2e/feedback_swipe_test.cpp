// What the player sees, in the game's frames read back from a real window (tests/e2e/Played.h):
// the swipe line, the cut's preview on the block, and where a swipe cuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "content/SceneMaterials.h"
#include "game/GameController.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"
#include "swipe/CutGeometry.h"
#include "tests/e2e/Played.h"

using namespace cm;
using cm::test::Distance;
using cm::test::Played;

namespace {
Color SwipeColour() { return SceneMaterials::Make().swipe->color(); }
}  // namespace

// During a drag the line from the press to the pointer is on the screen, thick, in the swipe's
// colour, both over the block and over the sky beside it; once released it is gone.
TEST_F(Played, DragDrawsTheSwipeLineUntilRelease) {
  StartLevel();
  const Vector2 from = OnScreen({-0.9f, 0.25f, 0}), to = OnScreen({0.9f, 0.25f, 0});
  Drag(from, to);
  auto during = Shot("swipe-drag");
  const Color want = SwipeColour();
  for (float t : {0.1f, 0.5f, 0.9f}) {
    const Vector2 p = from + (to - from) * t;
    for (float dy : {-3.0f, 0.0f, 3.0f})  // thick: at least 7 pixels across
      EXPECT_LT(Distance(Pixel(during, p + Vector2(0, dy)), want), 0.1f)
          << "no swipe line at " << t << " of the drag, " << dy << " px off it";
  }
  Release(to);
  auto after = Shot();
  EXPECT_GT(Distance(Pixel(after, from + (to - from) * 0.1f), want), 0.3f) << "the line outlives the release";
}

namespace {
// The block's highest and lowest point in its parent's frame (the frame swipes are measured in).
std::pair<float, float> BlockHeightRange(const GameScene::Handles& scene) {
  SceneObject* block = GameController::gc->mainObj.get();
  const Mesh& mesh = *block->GetBehaviour<MeshHolder>()->commonMesh;
  float lo = 1e9f, hi = -1e9f;
  for (Vector3 v : mesh.vertices) {
    const float y = scene.mainObjParent->WorldToLocal(block->transform()->LocalToWorld(v)).y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  return {lo, hi};
}
size_t BlockVertices() { return GameController::gc->mainObj->GetBehaviour<MeshHolder>()->commonMesh->vertices.size(); }
}  // namespace

// While dragging across the block, the cut's line shows on the block's front face where the
// cut will land: under the drawn line and on across the whole face beyond a short drag; a drag
// beside the block shows none.
TEST_F(Played, DragShowsWhereTheCutWillLandOnTheBlock) {
  StartLevel();
  // A slanted swipe over the middle of the face: the cut runs from y = 0.4 on the left side to
  // y = 0 on the right.
  const auto cutY = [](float x) { return 0.2f - (0.4f / 0.95f) * x; };
  const Vector2 from = OnScreen({-0.15f, cutY(-0.15f), test::kFront}), to = OnScreen({0.15f, cutY(0.15f), test::kFront});
  Drag(from, to);
  auto shot = Shot("swipe-preview");
  const Color want = SwipeColour();
  for (float x : {-0.38f, -0.3f, 0.3f, 0.38f}) {
    // Beyond the drawn line's ends, so only the preview can be there.
    const Vector2 p = OnScreen({x, cutY(x), test::kFront - CutGeometry::kPreviewLift});
    EXPECT_LT(Distance(Pixel(shot, p), want), 0.3f) << "no cut preview on the front face at x = " << x;
    EXPECT_GT(Distance(Pixel(shot, p + Vector2(0, 12)), want), 0.3f) << "the preview is not a line at x = " << x;
  }
  Release(to);
  Frames(2);
  // Beside the block: no preview at all.
  Drag(OnScreen({-1.6f, 0.9f, 0}), OnScreen({-0.9f, -0.4f, 0}));
  EXPECT_EQ(SceneObject::Find("CutPreview")->GetBehaviour<LineRenderer>()->positionCount(), 0) << "a preview for a swipe that cuts nothing";
  Release(OnScreen({-0.9f, -0.4f, 0}));
}

// Every press lands on the swipe surface: after a cut across the block's top, a swipe beside
// the block (on the lane below it, in the sky beside it, across the lane in front of it) cuts
// nothing, not even along the earlier cut; a second swipe across the block cuts where drawn.
TEST_F(Played, OnlyASwipeAcrossTheBlockCutsItWhereDrawn) {
  StartLevel();
  LogCapture log;
  const auto swipe = [&](Vector3 a, Vector3 b) {
    const Vector2 from = OnScreen(a), to = OnScreen(b);
    Drag(from, to);
    Release(to);
    Frames(2);
  };
  swipe({-0.9f, 0.25f, test::kFront}, {0.9f, 0.25f, test::kFront});
  ASSERT_GE(log.Count("CreateLaneParent"), 1) << "the first swipe across the block did not cut it";
  auto [lo, hi] = BlockHeightRange(scene());
  const size_t vertices = BlockVertices();
  EXPECT_NEAR(hi, 0.25f, 0.03f) << "the cut is not where the swipe crossed the block";

  struct Miss {
    const char* where;
    Vector3 a, b;
  };
  const Miss misses[] = {
      {"on the lane below the block", {-0.9f, -0.7f, test::kFront}, {0.9f, -0.7f, test::kFront}},
      {"in the sky left of the block", {-1.4f, 0.9f, 0}, {-0.7f, -0.3f, 0}},
      {"across the lane in front", {-0.9f, -0.55f, -1.0f}, {0.9f, -0.45f, -1.0f}},
  };
  for (const Miss& m : misses) {
    log.Clear();
    swipe(m.a, m.b);
    EXPECT_EQ(log.Count("CreateLaneParent"), 0) << "a swipe " << m.where << " rebuilt the lane";
    auto [lo2, hi2] = BlockHeightRange(scene());
    EXPECT_NEAR(hi2, hi, 1e-4f) << "a swipe " << m.where << " changed the block";
    EXPECT_EQ(BlockVertices(), vertices) << "a swipe " << m.where << " cut the block again";
  }

  log.Clear();
  swipe({-0.9f, -0.3f, test::kFront}, {0.9f, -0.3f, test::kFront});
  EXPECT_GE(log.Count("CreateLaneParent"), 1) << "a swipe across the block after the misses did not cut";
  std::tie(lo, hi) = BlockHeightRange(scene());
  EXPECT_NEAR(hi - lo, 0.55f, 0.05f) << "the second cut is not where it was drawn";
}
