// After a cut: which piece rides on, which falls, and what the riding piece takes over.
#include <gtest/gtest.h>

#include <cmath>

#include "SwipeScene.h"

namespace cm::test {
namespace {

// Dispatch rules, driven through the line-drawn event with markers placed directly.
//
// When the larger-surface half holds the smaller volume, the cut object is dropped and the copy
// rides on; it takes the cut object's place (parent, layer, contact check, name, children, the
// game's reference), so the block keeps moving and can still pass gates or fail on walls.
TEST_F(SwipeTest, CutObjectIsDroppedWhenItsLargerSurfaceHoldsTheSmallerVolume) {
  LogCapture log;
  SceneObject::Destroy(block);
  engine.Frame(kDt);
  Transform* blockParent = SceneObject::Create("MainObjParent")->transform();
  SceneObject* wedge = MakeSliceable("Wedge", Wedge(), {0, 0, 0});
  wedge->transform()->SetParent(blockParent);
  SceneObject* anchor = SceneObject::Create("Anchor", wedge->transform());
  anchor->AddBehaviour<MainObjectAnchor>();
  game.mainObj = wedge;
  const float c = -0.342f;  // pointed part: section 0.4 * ((1 - c) / 2)^2, times depth 5
  const float pointed = 0.4f * ((1 - c) / 2) * ((1 - c) / 2) * 5, rest = 2.0f - pointed;
  Dispatch({c, 1, 0}, {c, -1, 0});

  EXPECT_TRUE(log.Contains("1b"));
  EXPECT_EQ(wedge->tag, "Player");
  EXPECT_NE(wedge->GetBehaviour<LateDestroy>(), nullptr);
  EXPECT_NEAR(Volume(wedge), pointed, 1e-3) << "the cut object holds the larger-surface half";
  std::vector<SceneObject*> kept = Tagged("Sliceable");
  ASSERT_EQ(kept.size(), 1u);
  SceneObject* rider = kept[0];
  EXPECT_NE(rider, wedge);
  EXPECT_NEAR(Volume(rider), rest, 1e-3);
  EXPECT_FLOAT_EQ(GameController::mainObjMass, Volume(rider));
  EXPECT_EQ(log.Count("CreateLaneParent"), 1);

  EXPECT_EQ(game.mainObj.get(), rider);
  EXPECT_EQ(rider->transform()->parent(), blockParent);
  EXPECT_EQ(rider->name, "MainObject");
  EXPECT_EQ(rider->layer, 11);
  EXPECT_NE(rider->GetBehaviour<ColliderDetector>(), nullptr);
  EXPECT_EQ(wedge->layer, 0);
  EXPECT_EQ(wedge->GetBehaviour<ColliderDetector>(), nullptr);
  engine.Frame(kDt);
  ASSERT_EQ(ChildrenBesideCutFace(rider).size(), 1u) << "the duplicated anchor is gone";
  EXPECT_EQ(ChildrenBesideCutFace(rider)[0], anchor);
  EXPECT_EQ(ChildrenBesideCutFace(wedge).size(), 0u);
  EXPECT_EQ(rider->transform()->position(), Vector3(0, 0, 0));
}

// The halves share the cut object's mesh frame, so a riding copy must sit exactly where the cut
// object sat, scale included, even when ObjectContainer is scaled differently from its parent;
// it also takes the cut object's entry in the deletion list.
TEST_F(SwipeTest, RidingCopyTakesTheCutObjectsWholePlacement) {
  SceneObject::Destroy(block);
  engine.Frame(kDt);
  Transform* anchorParent = SceneObject::Create("ScaledAnchor")->transform();
  anchorParent->setLocalScale({2, 2, 2});
  SceneObject* wedge = MakeSliceable("Wedge", Wedge(), {0, 0, 0});
  wedge->transform()->SetParent(anchorParent, false);
  wedge->transform()->setLocalPosition({0.25f, 0, 0});
  SceneObject* child = SceneObject::Create("Child", wedge->transform());
  child->transform()->setLocalPosition({0, 1, 0});
  game.fordelete.push_back(wedge);
  const Vector3 scale = wedge->transform()->lossyScale();
  const float c = -0.342f;  // local x of the cut, as in the test above
  Dispatch({0.5f + 2 * c, 1, 0}, {0.5f + 2 * c, -1, 0});

  ASSERT_EQ(wedge->tag, "Player");
  ASSERT_EQ(Tagged("Sliceable").size(), 1u);
  Transform* rider = Tagged("Sliceable")[0]->transform();
  EXPECT_EQ(rider->parent(), anchorParent);
  EXPECT_EQ(rider->lossyScale(), scale);
  EXPECT_EQ(rider->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(rider->localPosition(), Vector3(0.25f, 0, 0));
  EXPECT_EQ(child->transform()->parent(), rider);
  EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 1, 0));
  ASSERT_EQ(game.fordelete.size(), 1u);
  EXPECT_EQ(game.fordelete[0].get(), rider->sceneObject());
}

// A dropped piece is a copy with the block's children; a "Sliceable" child among them (the back
// object hangs under the block) must not be cut again while it falls.
TEST_F(SwipeTest, DroppedPiecesCarryNoSliceableChildren) {
  SceneObject* back = MakeSliceable("Back", UnitCube(), {0, 0, 1.2f});
  back->transform()->SetParent(block->transform());
  Dispatch({-1, 0.2f, 0}, {1, 0.1f, 0});  // both: 0.65 kept
  std::vector<SceneObject*> sliceable = Tagged("Sliceable");
  ASSERT_EQ(sliceable.size(), 2u);
  EXPECT_EQ(sliceable[0], block);
  EXPECT_EQ(sliceable[1], back);
  // Right away, before the dropped pieces are gone: an uncut duplicate of the back object would
  // keep 0.7 of the y = -0.2 cut and, cut last, leave that as the mass.
  Dispatch({-1, -0.2f, 0}, {1, -0.2f, 0});
  EXPECT_NEAR(GameController::mainObjMass, 0.35f, 1e-4);
  EXPECT_EQ(Tagged("Sliceable").size(), 2u);
}

// Halving the cube gives equal areas and volumes: the cut object takes the negative half and,
// on the volume tie, is the piece dropped.
TEST_F(SwipeTest, TiesGoToTheNegativeHalfAndDropTheCutObject) {
  LogCapture log;
  // Swipe down along x = 0: normal = cross(+z, +y) = (-1, 0, 0), so x > 0 is the negative side.
  Dispatch({0, 1, 0}, {0, -1, 0});
  const Bounds b = block->GetBehaviour<MeshHolder>()->commonMesh->bounds;
  EXPECT_NEAR(b.min().x, 0, 1e-6);
  EXPECT_NEAR(b.max().x, 0.5f, 1e-6);
  EXPECT_EQ(block->tag, "Player");
  EXPECT_TRUE(log.Contains("1b"));
  ASSERT_EQ(Tagged("Sliceable").size(), 1u);
  const Bounds k = Tagged("Sliceable")[0]->GetBehaviour<MeshHolder>()->commonMesh->bounds;
  EXPECT_NEAR(k.max().x, 0, 1e-6);
  EXPECT_NEAR(GameController::mainObjMass, 0.5f, 1e-6);
}

}  // namespace
}  // namespace cm::test

namespace cm::test {
namespace {

// Area of a mesh's triangles, and the largest distance of its vertices from a plane (signed
// distances must all be about `lift`, the face's height over the cap it covers).
float Area(const Mesh& m) {
  float a = 0;
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const Vector3 p = m.vertices[m.triangles[i]], q = m.vertices[m.triangles[i + 1]], r = m.vertices[m.triangles[i + 2]];
    a += 0.5f * Vector3::Cross(q - p, r - p).magnitude();
  }
  return a;
}

// The cut faces are drawn in the block's inside colour, on every cap a piece has, also after a
// cap is cut again; the dropped piece's face fades with it.
TEST_F(SwipeTest, CutFacesAreDrawnInTheInsideColourOnEveryCapOfBothPieces) {
  const float slope = std::sqrt(1 + 0.05f * 0.05f);  // the cut y = 0.15 - 0.05 x across the unit cube
  Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});
  SceneObject* dropped = Tagged("Player").at(0);
  for (SceneObject* piece : {block, dropped}) {
    SCOPED_TRACE(piece->name);
    SceneObject* face = CutFaceOf(piece);
    ASSERT_NE(face, nullptr);
    const Mesh& m = *face->GetBehaviour<MeshHolder>()->commonMesh;
    EXPECT_NEAR(Area(m), slope, 1e-3f) << "the whole cut, nothing of the block's skin";
    const Plane cut(Vector3(0.05f, 1, 0), Vector3(0, 0.15f, 0));
    for (const Vector3& v : m.vertices)
      ASSERT_NEAR(std::fabs(cut.GetDistanceToPoint(v)), CutPieces::kCutFaceLift, 5e-4f);
    EXPECT_EQ(face->GetBehaviour<MeshDrawer>()->sharedMaterial->color(), SwipeObject::kCutFaceColour);
  }
  engine.Frame(kDt);
  EXPECT_EQ(CutFaceOf(dropped)->GetBehaviour<MeshDrawer>()->sharedMaterial->shader, "Dissolve")
      << "the dropped piece's face fades with it";

  // y = -0.2 cuts the kept piece again: it keeps the rest of the first face and gains the second.
  Swipe({-1, -0.2f, 0}, {1, -0.2f, 0});
  SceneObject* kept = Tagged("Sliceable").at(0);
  SceneObject* face = CutFaceOf(kept);
  ASSERT_NE(face, nullptr);
  EXPECT_NEAR(Area(*face->GetBehaviour<MeshHolder>()->commonMesh), slope + 1.0f, 2e-3f);
  int faces = 0;
  for (Transform* c : kept->transform()->children())
    faces += c->sceneObject()->name == CutPieces::kCutFaceName && !c->sceneObject()->destroyPending();
  EXPECT_EQ(faces, 1) << "one face object, not one per cut";
}

}  // namespace
}  // namespace cm::test
