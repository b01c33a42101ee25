// The swipe line: a press, a drag and a release turned into the two markers, and what counts.
#include <gtest/gtest.h>

#include "SwipeScene.h"

namespace cm::test {
namespace {

// Too-short swipes are dropped and their markers destroyed; longer ones count.
TEST_F(SwipeTest, SwipesWithinTheSensitivityAreDropped) {
  struct Case {
    float length;  // world distance between the markers, in the surface plane above the block
    bool counts;
  };
  for (Case c : {Case{0.0f, false}, Case{0.09f, false}, Case{0.11f, true}, Case{1.0f, true}}) {
    SCOPED_TRACE(c.length);
    int events = 0;
    const int id = line->OnLineDrawn.Subscribe([&](Vector3, Vector3, Vector3) { ++events; });
    const int plays = source.playCount();
    Swipe({0, 2, 0}, {c.length, 2, 0});
    EXPECT_EQ(events, c.counts ? 1 : 0);
    EXPECT_EQ(source.playCount() - plays, c.counts ? 1 : 0) << "the dispatcher plays the cut sound";
    EXPECT_EQ(static_cast<bool>(ScreenLineRenderer::startT), c.counts);
    EXPECT_EQ(static_cast<bool>(ScreenLineRenderer::endT), c.counts);
    EXPECT_NEAR(Volume(block), 1.0f, 1e-6) << "a swipe above the block cuts nothing";
    line->OnLineDrawn.Unsubscribe(id);
    engine.Frame(kDt);
    EXPECT_EQ(SceneObject::Find("startT") != nullptr, c.counts);
  }
}

// The threshold is exclusive. Markers left by earlier swipes are compared as they are when
// neither ray of a swipe hits the surface (its press and drag run along the left edge strip).
TEST_F(SwipeTest, MarkersExactlyTheSensitivityApartAreDropped) {
  struct Case {
    float length;
    bool counts;
  };
  for (Case c : {Case{0.1f, false}, Case{0.11f, true}}) {
    SCOPED_TRACE(c.length);
    int events = 0;
    const int id = line->OnLineDrawn.Subscribe([&](Vector3, Vector3, Vector3) { ++events; });
    PlaceMarkers({0, 2, 0}, {c.length, 2, 0});
    ASSERT_EQ(Vector3::Distance(ScreenLineRenderer::startT->position(), ScreenLineRenderer::endT->position()),
              c.length);
    SwipePixels({5, 900}, {5, 1000});
    EXPECT_EQ(events, c.counts ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(ScreenLineRenderer::startT), c.counts);
    EXPECT_EQ(effect->isShown(), c.counts);
    line->OnLineDrawn.Unsubscribe(id);
    engine.Frame(kDt);
  }
}

// The rays see only layer 9 (the block in front of the surface is on layer 11) and reach 10
// units from the camera's near plane.
TEST_F(SwipeTest, RaysHitOnlyLayerNineWithinTenUnits) {
  const Vector2 centre(540, 960);
  Input::QueuePointerDown(centre);
  engine.Frame(kDt);
  ASSERT_TRUE(ScreenLineRenderer::startT);
  EXPECT_NEAR(ScreenLineRenderer::startT->position().z, 0, 1e-3) << "on the surface, not the block's face at -0.5";
  Input::QueuePointerUp(centre);
  engine.Frame(kDt);  // dropped: no markers left
  ASSERT_FALSE(ScreenLineRenderer::startT);

  SceneObject* surface = SceneObject::Find("SwipeSurface");
  struct Case {
    float faceZ;  // the near plane is at z = -4.7
    bool hit;
  };
  for (Case c : {Case{5.2f, true}, Case{5.4f, false}}) {
    SCOPED_TRACE(c.faceZ);
    surface->transform()->setPosition({0, 0, c.faceZ + 0.005f});
    engine.Frame(kDt);
    Input::QueuePointerDown(centre);
    engine.Frame(kDt);
    EXPECT_EQ(static_cast<bool>(ScreenLineRenderer::startT), c.hit);
    Input::QueuePointerUp(centre);
    engine.Frame(kDt);
  }
}

TEST_F(SwipeTest, PressAndReleaseInOneFrameIsDropped) {
  const Vector2 p = ToScreen({0, 0, 0});
  Input::QueuePointerDown(p);
  Input::QueuePointerUp(p);
  engine.Frame(kDt);
  EXPECT_FALSE(line->dragging);
  EXPECT_FALSE(ScreenLineRenderer::startT);
  EXPECT_EQ(source.playCount(), 0);
}

// After a dropped swipe no marker is left, so a swipe whose press misses the surface cannot
// borrow an old start marker.
TEST_F(SwipeTest, PressThatMissesTheSurfaceWithNoOldMarkerDoesNothing) {
  Swipe({0, 2, 0}, {0.05f, 2, 0});  // dropped
  ASSERT_FALSE(ScreenLineRenderer::startT);
  const Vector2 edge(5, 960);  // left of the surface
  SwipePixels(edge, ToScreen({1, 0, 0}));
  EXPECT_FALSE(ScreenLineRenderer::startT);
  EXPECT_TRUE(ScreenLineRenderer::endT) << "the drag hit the surface";
  EXPECT_EQ(source.playCount(), 0);
  EXPECT_NEAR(Volume(block), 1.0f, 1e-6);
  EXPECT_FALSE(line->dragging);
}

// A press that misses reuses the start marker of the last counted swipe.
TEST_F(SwipeTest, PressThatMissesReusesTheLastStartMarker) {
  Swipe({-1, 2, 0}, {1, 2, 0});  // counted, cuts nothing
  ASSERT_TRUE(ScreenLineRenderer::startT);
  // Move the kept start marker below the block, then swipe from the edge to above it.
  ScreenLineRenderer::startT->setPosition({0, -2, 0});
  SwipePixels({5, 960}, ToScreen({0, 2, 0}));
  EXPECT_EQ(source.playCount(), 2);
  EXPECT_EQ(Tagged("Sliceable").size(), 1u);
  EXPECT_NEAR(Volume(Tagged("Sliceable")[0]), 0.5f, 1e-4) << "the vertical cut x = 0 halves the block";
}

TEST_F(SwipeTest, PressesCountOnlyWhileTheMoverTravelsOrTheTutorialIsOn) {
  struct Case {
    bool moving, tutorial, taken;
  };
  for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
    SCOPED_TRACE(testing::Message() << "moving " << c.moving << " tutorial " << c.tutorial);
    mover.setStartmove(c.moving);
    game.tutorialActive = c.tutorial;
    Input::QueuePointerDown(ToScreen({0, 2, 0}));
    engine.Frame(kDt);
    Input::QueuePointerMove(ToScreen({0.5f, 2, 0}));
    engine.Frame(kDt);
    EXPECT_EQ(line->dragging, c.taken);
    EXPECT_EQ(line->lr->positionCount(), c.taken ? 2 : 0);
    Input::QueuePointerUp(ToScreen({0.5f, 2, 0}));
    engine.Frame(kDt);
    EXPECT_FALSE(line->dragging);
    EXPECT_EQ(line->lr->positionCount(), 0);
  }
}

// If the mover stops mid-drag, the line hides but the release still counts.
TEST_F(SwipeTest, MoverStoppingDuringADragHidesTheLineButKeepsTheSwipe) {
  Input::QueuePointerDown(ToScreen({-1, 0, 0}));
  engine.Frame(kDt);
  mover.setStartmove(false);
  Input::QueuePointerMove(ToScreen({0, 0, 0}));
  engine.Frame(kDt);
  EXPECT_TRUE(line->dragging);
  EXPECT_EQ(line->lr->positionCount(), 0);
  Input::QueuePointerUp(ToScreen({1, 0, 0}));
  engine.Frame(kDt);
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_NEAR(GameController::mainObjMass, 0.5f, 1e-4);
}

TEST_F(SwipeTest, LineIsDrawnOneUnitInFrontOfTheInterfaceCamera) {
  // Press at the bottom-left pixel, drag to the top-right one: the line spans the orthographic
  // view rectangle, s = 5 high on each side and s * 1080 / 1920 wide, around the camera.
  const float s = 5, a = 1080.0f / 1920.0f;
  Input::QueuePointerDown({0, 0});
  engine.Frame(kDt);
  Input::QueuePointerMove({1080, 1920});
  engine.Frame(kDt);
  ASSERT_EQ(line->lr->positionCount(), 2);
  EXPECT_EQ(line->lr->GetPosition(0), Vector3(50 - s * a, -s, -9));
  EXPECT_EQ(line->lr->GetPosition(1), Vector3(50 + s * a, s, -9));
  Input::QueuePointerMove({540, 960});
  engine.Frame(kDt);
  EXPECT_EQ(line->lr->GetPosition(1), Vector3(50, 0, -9));
}

TEST_F(SwipeTest, MarkersRideWithTheCameraDuringTheDrag) {
  Input::QueuePointerDown(ToScreen({-1, 2, 0}));
  engine.Frame(kDt);
  const Vector3 s0 = ScreenLineRenderer::startT->position();
  const Vector3 m(0.3f, -0.2f, 0.1f);
  cam->transform()->Translate(m);
  EXPECT_EQ(ScreenLineRenderer::startT->position(), s0 + m);
}

// A press while a drag goes on (a second touch) does not restart the swipe.
TEST_F(SwipeTest, SecondPressDuringADragIsIgnored) {
  Input::QueuePointerDown(ToScreen({-1, 2, 0}));
  engine.Frame(kDt);
  const Vector3 s0 = ScreenLineRenderer::startT->position();
  Input::QueuePointerDown(ToScreen({1, 2, 0}));
  engine.Frame(kDt);
  EXPECT_EQ(ScreenLineRenderer::startT->position(), s0);
  EXPECT_TRUE(line->dragging);
}

// A press the interface took (a button) does not also start a swipe.
TEST_F(SwipeTest, PressTakenByTheInterfaceStartsNoSwipe) {
  struct Consumer : BehaviourT<Consumer> {
    void FrameTick() override {
      if (Input::ButtonPressed(0)) Input::ConsumePrimary();
    }
  };
  SceneObject::Create("Button")->AddBehaviour<Consumer>();
  // A second swipe line made after the consumer ticks after it and sees the press taken; the
  // fixture's line ticks before it and takes the press.
  ScreenLineRenderer* late = SceneObject::Create("LateLine")->AddBehaviour<ScreenLineRenderer>();
  engine.Frame(kDt);
  Input::QueuePointerDown(ToScreen({0, 2, 0}));
  engine.Frame(kDt);
  EXPECT_TRUE(line->dragging);
  EXPECT_FALSE(late->dragging);
}

}  // namespace
}  // namespace cm::test
