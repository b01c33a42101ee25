// The slice dispatch: a counted swipe cuts every sliceable object along the markers.
#include <gtest/gtest.h>

#include "SwipeScene.h"

namespace cm::test {
namespace {

// The whole road: pointer swipe, markers, plane, cut, kept piece, dropped piece, mass, lane.
TEST_F(SwipeTest, SwipeAcrossTheBlockCutsItAndKeepsTheLargerPiece) {
  LogCapture log;
  // Through (-1, 0.2) and (1, 0.1) in the block's depth plane: the cut is y = 0.15 - 0.05 x,
  // leaving 0.65 of the unit cube below and 0.35 above.
  Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});

  ASSERT_TRUE(ScreenLineRenderer::startT && ScreenLineRenderer::endT);
  EXPECT_NEAR(Vector3::Distance(ScreenLineRenderer::startT->position(), {-1, 0.2f, 0}), 0, 1e-3);
  EXPECT_NEAR(Vector3::Distance(ScreenLineRenderer::endT->position(), {1, 0.1f, 0}), 0, 1e-3);
  EXPECT_EQ(ScreenLineRenderer::startT->parent(), cam->transform());
  EXPECT_TRUE(effect->isShown());
  EXPECT_NEAR(Vector3::Distance(effect->transform()->position(), {0, 0.15f, 0}), 0, 1e-3);
  EXPECT_NEAR(Vector3::Angle(effect->transform()->right(), Vector3(-2, 0.1f, 0)), 0, 0.1);

  std::vector<SceneObject*> kept = Tagged("Sliceable");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0], block);
  EXPECT_EQ(block->name, "MainObject");
  EXPECT_NEAR(Volume(block), 0.65f, 1e-4);
  EXPECT_FLOAT_EQ(GameController::mainObjMass, Volume(block));
  const Bounds kb = block->GetBehaviour<MeshHolder>()->commonMesh->bounds;
  EXPECT_NEAR(kb.max().y, 0.175f, 1e-4);
  EXPECT_NEAR(kb.min().y, -0.5f, 1e-6);

  std::vector<SceneObject*> dropped = Tagged("Player");
  ASSERT_EQ(dropped.size(), 1u);
  SceneObject* piece = dropped[0];
  EXPECT_EQ(piece->transform()->parent(), container);
  EXPECT_EQ(piece->layer, 0);
  EXPECT_NEAR(Volume(piece), 0.35f, 1e-4);
  EXPECT_NE(piece->GetBehaviour<LateDestroy>(), nullptr);
  EXPECT_EQ(piece->GetBehaviour<ColliderDetector>(), nullptr);
  EXPECT_EQ(block->GetBehaviour<LateDestroy>(), nullptr);
  EXPECT_NE(block->GetBehaviour<ColliderDetector>(), nullptr);

  EXPECT_EQ(source.playCount(), 1);
  EXPECT_EQ(log.Count("CreateLaneParent"), 1);
  EXPECT_FALSE(log.Contains("1b")) << "only a dropped cut object logs it";

  Ref<SceneObject> pieceRef = piece;
  const float pieceY = piece->transform()->position().y;
  engine.Frame(kDt);  // the old colliders go, the dropped piece starts
  for (SceneObject* o : {block, piece}) {
    std::vector<MeshCollider*> cs = o->GetBehaviours<MeshCollider>();
    ASSERT_EQ(cs.size(), 1u) << o->name;
    EXPECT_TRUE(cs[0]->convex && cs[0]->isTrigger);
    EXPECT_EQ(cs[0]->commonMesh, o->GetBehaviour<MeshHolder>()->commonMesh) << "the collider has the new shape";
  }
  EXPECT_NE(piece->GetBehaviour<Rigidbody>(), nullptr);
  engine.RunFrames(15, kDt);
  ASSERT_TRUE(pieceRef);
  EXPECT_LT(piece->transform()->position().y, pieceY - 0.1f) << "the dropped piece falls";
  EXPECT_EQ(block->transform()->position(), Vector3(0, 0, 0));
  engine.RunFrames(30, kDt);
  EXPECT_FALSE(pieceRef) << "and is gone after its half second";

  // The next swipe cuts only the kept piece: y = -0.2 leaves 0.3 below of the 0.65.
  Swipe({-1, -0.2f, 0}, {1, -0.2f, 0});
  kept = Tagged("Sliceable");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NEAR(GameController::mainObjMass, 0.35f, 1e-4);
  EXPECT_NEAR(Volume(kept[0]), 0.35f, 1e-4);
  EXPECT_EQ(Tagged("Player").size(), 1u);
  EXPECT_EQ(source.playCount(), 2);
  EXPECT_EQ(log.Count("CreateLaneParent"), 2);
}

// A missing controller is reported, but the pieces are still sorted out: one rides on, one falls.
TEST_F(SwipeTest, MissingControllerStillLeavesOneSliceablePiece) {
  LogCapture log;
  SceneObject::Destroy(block);
  engine.Frame(kDt);
  SceneObject* wedge = MakeSliceable("Wedge", Wedge(), {0, 0, 0});
  GameController::gc = nullptr;
  Dispatch({-0.342f, 1, 0}, {-0.342f, -1, 0});
  EXPECT_TRUE(log.Contains("GameController", LogLevel::Error));
  EXPECT_EQ(wedge->tag, "Player");
  EXPECT_NE(wedge->GetBehaviour<LateDestroy>(), nullptr);
  ASSERT_EQ(Tagged("Sliceable").size(), 1u);
  EXPECT_FLOAT_EQ(GameController::mainObjMass, Volume(Tagged("Sliceable")[0]));
}

// Missing singletons raise a null reference that the engine logs; the swipe does nothing else.
TEST_F(SwipeTest, MissingSingletonsAreLoggedAndCutNothing) {
  struct Case {
    const char* name;
    bool mover;  // else the sound controller
  };
  for (Case c : {Case{"MainObjMovement", true}, Case{"SoundController", false}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    if (c.mover)
      MainObjMovement::mom = nullptr;
    else
      SoundController::sc = nullptr;
    Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});
    EXPECT_TRUE(log.Contains(c.name, LogLevel::Error));
    EXPECT_NEAR(Volume(block), 1.0f, 1e-6);
    EXPECT_EQ(Tagged("Sliceable").size(), 1u);
    EXPECT_FALSE(line->dragging);
    MainObjMovement::mom = &mover;
    SoundController::sc = &sound;
  }
}

// The plane normal is cross(depth, swipe direction), not normalized: it scales the separation.
// The swipe's points are taken on the face across the depth axis, so the swipe is square to the
// depth and the normal's length 1 however the depth axis is turned.
struct DepthCase {
  float depthYaw;      // turn of the reference object about y, degrees
  float normalLength;  // |cross(F, dir)| for a swipe along -x
};
class SeparationTest : public SwipeTest, public testing::WithParamInterface<DepthCase> {};

TEST_P(SeparationTest, EachSideMovesAlongTheUnnormalizedNormal) {
  const DepthCase k = GetParam();
  slice->separation = 0.5f;
  planeRef->transform()->setRotation(Quaternion::Euler(0, k.depthYaw, 0));
  SceneObject* above = MakeSliceable("Above", UnitCube(), {0, 3, 0});  // wholly on the upper side
  // Swipe along -x at y = 0.1: the normal is (0, -|n|, 0), so the lower side is positive. The
  // plane n.p + d with d = -(m . p) lies at y = 0.1 |n|.
  Dispatch({1, 0.1f, 0}, {-1, 0.1f, 0});

  const float lower = 0.5f + 0.1f * k.normalLength;
  EXPECT_NEAR(Volume(block), lower, 1e-4);
  EXPECT_NEAR(GameController::mainObjMass, lower, 1e-4);
  const float push = 0.5f * k.normalLength;
  EXPECT_NEAR(Vector3::Distance(block->transform()->position(), {0, -push, 0}), 0, 1e-5);
  ASSERT_EQ(Tagged("Player").size(), 1u);
  SceneObject* upperPiece = Tagged("Player")[0];
  EXPECT_NEAR(Vector3::Distance(upperPiece->transform()->position(), {0, push, 0}), 0, 1e-5);
  EXPECT_NEAR(Vector3::Distance(above->transform()->position(), {0, 3 + push, 0}), 0, 1e-5);
  EXPECT_NEAR(Volume(above), 1.0f, 1e-6) << "not cut, only moved with its side";
}

INSTANTIATE_TEST_SUITE_P(Depths, SeparationTest,
                         testing::Values(DepthCase{0, 1.0f}, DepthCase{30, 1.0f}));

TEST_F(SwipeTest, SwipeThatMissesTheBlockOnlyPlaysTheSound) {
  slice->separation = 0.5f;
  const size_t objects = engine.scene().objectCount();
  Swipe({-1, 2, 0}, {1, 2.2f, 0});
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_EQ(block->transform()->position(), Vector3(0, 0, 0)) << "nothing cut, nothing separated";
  EXPECT_NEAR(Volume(block), 1.0f, 1e-6);
  EXPECT_EQ(block->tag, "Sliceable");
  EXPECT_FLOAT_EQ(GameController::mainObjMass, 0.3f);
  EXPECT_EQ(engine.scene().objectCount(), objects + 2) << "only the two markers were made";
}

TEST_F(SwipeTest, DrawPlaneShowsTheReferenceObjectAsTheCuttingPlane) {
  slice->drawPlane = true;
  Dispatch({-1, 0.2f, 0}, {1, 0.1f, 0});
  EXPECT_TRUE(planeRef->isShown());
  // Midway between the swipe's points on the block's face toward the camera.
  EXPECT_NEAR(Vector3::Distance(planeRef->transform()->position(), {0, 0.15f, -0.5f}), 0, 1e-5);
  // normal = cross(+z, normalize(S - E)) = (-0.05, -1, 0) / |(-2, 0.1)| * 2
  EXPECT_NEAR(Vector3::Angle(planeRef->transform()->up(), Vector3(-0.05f, -1, 0)), 0, 0.01);
}

// A cutter error ends the swipe: the block keeps its mesh and gets no copy, later objects are
// not cut, nothing moves, and the next frames and swipes go on.
TEST_F(SwipeTest, CutterErrorLeavesTheBlockAsItWas) {
  LogCapture log;
  slice->separation = 0.5f;
  SceneObject::Destroy(block);
  engine.Frame(kDt);
  SceneObject* twins = MakeSliceable("Twins", TwoCubes(), {0, 0, 0});
  SceneObject* later = MakeSliceable("Later", UnitCube(), {0, 1.5f, 0});
  const Mesh before = *twins->GetBehaviour<MeshHolder>()->commonMesh;
  const size_t objects = engine.scene().objectCount();

  Swipe({0, -1, 0}, {0, 2.5f, 0});  // the plane x = 0, between the twins and through `later`

  EXPECT_TRUE(log.Contains("Error: if added pairs is empty, we should have returned false earlier", LogLevel::Error));
  const Mesh& after = *twins->GetBehaviour<MeshHolder>()->commonMesh;
  EXPECT_EQ(after.vertices.size(), before.vertices.size());
  EXPECT_EQ(after.triangles, before.triangles);
  EXPECT_NEAR(Volume(later), 1.0f, 1e-6) << "objects after the failing one are not cut";
  EXPECT_EQ(twins->transform()->position(), Vector3(0, 0, 0));
  EXPECT_EQ(later->transform()->position(), Vector3(0, 1.5f, 0));
  EXPECT_EQ(Tagged("Sliceable").size(), 2u);
  EXPECT_TRUE(Tagged("Player").empty());
  EXPECT_EQ(engine.scene().objectCount(), objects + 2) << "only the markers";
  EXPECT_FLOAT_EQ(GameController::mainObjMass, 0.3f);
  EXPECT_EQ(source.playCount(), 1) << "the sound played before the cut";
  EXPECT_EQ(log.Count("CreateLaneParent"), 0);

  // The game goes on: without the failing object the same swipe cuts the other one.
  SceneObject::Destroy(twins);
  engine.Frame(kDt);
  Swipe({0, -1, 0}, {0, 2.5f, 0});
  EXPECT_NEAR(GameController::mainObjMass, 0.5f, 1e-4);
  EXPECT_EQ(Tagged("Player").size(), 1u);
}

TEST_F(SwipeTest, DisabledDispatcherDoesNotCut) {
  slice->setEnabled(false);
  Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});
  EXPECT_EQ(source.playCount(), 0);
  EXPECT_NEAR(Volume(block), 1.0f, 1e-6);
  EXPECT_TRUE(line->OnLineDrawn.empty());
  slice->setEnabled(true);
  Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_NEAR(Volume(block), 0.65f, 1e-4);
}

// Scenes built in code often hand over scene values after the behaviours were enabled; by the
// first frame the swipe line has its camera and the dispatcher its subscription.
TEST_F(SwipeTest, ValuesSetAfterEnableAreTakenByTheFirstFrame) {
  line->sceneObject()->SetShown(false);
  UIController::uic = nullptr;
  SceneObject* o = SceneObject::Create("LateSwipe");
  ScreenLineRenderer* l2 = o->AddBehaviour<ScreenLineRenderer>();
  MouseSlice* s2 = o->AddBehaviour<MouseSlice>();
  UIController::uic = &ui;
  s2->plane = planeRef;
  s2->ObjectContainer = container;
  s2->lineRenderer = l2;
  engine.Frame(kDt);
  Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_NEAR(GameController::mainObjMass, 0.65f, 1e-3);
}

// A copy of the swipe object works on its own: its dispatcher listens to its own line, and the
// original's subscriptions are not copied along.
TEST_F(SwipeTest, CopiedSwipeObjectListensToItsOwnLine) {
  SceneObject* copy = SceneObject::CopyTemplate(line->sceneObject());
  ScreenLineRenderer* l2 = copy->GetBehaviour<ScreenLineRenderer>();
  EXPECT_EQ(l2->OnLineDrawn.count(), 1u);
  EXPECT_EQ(copy->GetBehaviour<MouseSlice>()->lineRenderer.get(), l2);
  line->sceneObject()->SetShown(false);
  engine.Frame(kDt);
  Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_EQ(Tagged("Sliceable").size(), 1u);
}

}  // namespace
}  // namespace cm::test

namespace cm::test {

// The cut goes through the points of the sliceables' face toward the camera that lie under the
// markers (on the camera's sight lines through them), along the depth axis: with the camera
// 5 behind the block's centre, markers at y = 0.25 on the centre plane cut the front face at
// z = -0.5 at y = 0.25 * 4.5 / 5; a sliceable child standing out toward the camera (the back
// object) moves that face; an orthographic camera sees along the depth, so nothing moves.
TEST_F(SwipeTest, TheCutRunsThroughTheFrontFaceUnderTheMarkers) {
  struct Case {
    const char* name;
    bool orthographic;
    float front;  // z of the face toward the camera
    float top;    // the kept block's top after the cut
  };
  const Case cases[] = {
      {"perspective, the block's own face", false, -0.5f, 0.25f * 4.5f / 5},
      {"perspective, a child out in front", false, -0.8f, 0.25f * 4.2f / 5},
      {"orthographic", true, -0.5f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject::Destroy(block);
    for (SceneObject* o : Tagged("Sliceable")) SceneObject::Destroy(o);
    engine.Frame(kDt);
    block = MakeSliceable("Block", UnitCube(), {0, 0, 0});
    if (c.front < -0.5f) {
      SceneObject* sheet = MakeSliceable("Back", UnitCube(), {0, 0, 0});
      sheet->transform()->SetParent(block->transform());
      sheet->transform()->setLocalScale({1, 1, 0.01f});
      sheet->transform()->setLocalPosition({0, 0, c.front + 0.005f});
    }
    cam->orthographic = c.orthographic;
    cam->fieldOfView = 60;
    Dispatch({-1, 0.25f, 0}, {1, 0.25f, 0});
    SceneObject* kept = nullptr;
    for (SceneObject* o : Tagged("Sliceable"))
      if (!o->transform()->parent()) kept = o;
    ASSERT_NE(kept, nullptr);
    const Bounds b = kept->GetBehaviour<MeshHolder>()->commonMesh->bounds;
    EXPECT_NEAR(b.max().y, c.top, 1e-4);
    EXPECT_NEAR(b.min().y, -0.5f, 1e-4) << "the cut is not along the depth axis";
  }
}

}  // namespace cm::test
