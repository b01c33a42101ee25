// The viewer's three behaviours on small hand-made scenes: the orbit camera's angle rule, centre
// and zoom, the chooser's copies and its range error, and the bounds box's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "motion/DebugLines.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Text.h"
#include "ui/FinalSceneLogic.h"
#include "ui/UIController.h"
#include "viewer/CameraOrbit.h"
#include "viewer/DrawBounds.h"
#include "viewer/ObjectManager.h"

namespace cm {
namespace {

// Checks the orbit's angle clamp from a table, then runs the orbit and the chooser together in one
// fixture, and the bounds box on an engine of its own. The fixture creates its camera and manager
// hidden, fills in their references and then shows them, so that they start with everything in
// place. The orbit takes its angles from the camera and its centre from the first target, then
// follows drag and wheel frame by frame. LoadObject puts a copy of the chosen template into the
// container and hands it to the orbit as target, while the centre stays where it was.
constexpr float kDt = 1.0f / 60;

TEST(CameraOrbitClampAngle, WrapsOneTurnThenClamps) {
  // Wrapping comes before clamping: 400 in [-90, 90] becomes 40, whereas clamping first would give
  // 90.
  struct Case {
    float angle, min, max, want;
  };
  const Case cases[] = {
      {-370, -90, 90, -10},  // below -360: one turn added
      {400, -90, 90, 40},    // above 360: one turn taken off
      {100, -90, 90, 90},    // inside one turn: clamped only
      {-100, -90, 90, -90},
      {45, -90, 90, 45},
      {-360, -400, 400, -360},  // exactly one turn is not wrapped
      {360, -400, 400, 360},
      {-361, -400, 400, -1},
      {361, -400, 400, 1},
      {-730, -400, 400, -370},  // only one turn comes off, then the result is clamped
      {730, -1000, 1000, 370},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CameraOrbit::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle << " in [" << c.min << ", " << c.max << "]";
}

// A camera with an orbit and a chooser over `objects` templates, as the viewer wires them.
class Chooser : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    target = SceneObject::Create("target");
    target->transform()->setPosition({1, 0.5f, -2});
    camObj = SceneObject::Create("Main Camera");
    camObj->SetShown(false);
    camObj->tag = "MainCamera";
    // These angles become the orbit's starting pitch of 20 and yaw of 30, from which the drag test
    // calculates.
    camObj->transform()->setEulerAngles({20, 30, 0});
    cam = camObj->AddBehaviour<Camera>();
    orbit = camObj->AddBehaviour<CameraOrbit>();
    orbit->target = target->transform();
    camObj->SetShown(true);

    SceneObject* uiObj = SceneObject::Create("UI");
    uiObj->SetShown(false);
    auto* ui = uiObj->AddBehaviour<UIController>();
    ui->mainCamera = cam;
    // The loop goes over pointers to the controller's own fields, so each assignment fills a field
    // and not a copy.
    for (Ref<SceneObject>* panel : {&ui->panelLoading, &ui->ingamePanel, &ui->panelTutorial})
      *panel = SceneObject::Create("panel", uiObj->transform());
    SceneObject* final = SceneObject::Create("final", uiObj->transform());
    // Hidden before its behaviour is added, so PanelFinal is set before it could start; nothing in
    // this setup shows it again.
    final->SetShown(false);
    auto* fsl = final->AddBehaviour<FinalSceneLogic>();
    fsl->PanelFinal = final;
    ui->fsl = fsl;
    ui->txtDiamonds = SceneObject::Create("diamonds", uiObj->transform())->AddBehaviour<Text>();
    uiObj->SetShown(true);

    container = SceneObject::Create("container");
    // Well away from the target, so a centre that wrongly followed a loaded object would show up
    // in the distances.
    container->transform()->setPosition({-3, 0, 4});
    dropdown = SceneObject::Create("chooser")->AddBehaviour<Dropdown>();
  }
  void TearDown() override {
    // This static pointer would outlast the engine and its scene, so it is cleared before the next
    // test builds a new one.
    UIController::uic = nullptr;
    Log::SetEcho(true);
  }

  // Creates one template per name, outside the visible scene, and shows the manager last: on being
  // shown it fills the dropdown, so objects and dropdown must be set by then. It may be called
  // repeatedly in a test; each call adds another manager on the same dropdown.
  ObjectManager* MakeManager(const std::vector<std::string>& names) {
    SceneObject* o = SceneObject::Create("manager");
    o->SetShown(false);
    auto* m = o->AddBehaviour<ObjectManager>();
    for (const std::string& n : names) {
      SceneObject* t = engine.templates().Create(n);
      t->AddBehaviour<MeshHolder>();
      m->objects.push_back(t->AddBehaviour<MeshDrawer>());
    }
    m->dropdown = dropdown;
    m->ObjectContainer = container->transform();
    o->SetShown(true);
    return m;
  }

  // Measures to the fixed starting point rather than to the target's position, so it stays valid
  // after LoadObject changes the target.
  float DistanceToCentre() const { return Vector3::Distance(camObj->transform()->position(), Vector3(1, 0.5f, -2)); }

  Engine engine;
  SceneObject *target = nullptr, *camObj = nullptr, *container = nullptr;
  Camera* cam = nullptr;
  CameraOrbit* orbit = nullptr;
  Dropdown* dropdown = nullptr;
};

TEST_F(Chooser, SetupListsTheObjectsByNameAndFindsTheOrbit) {
  // Must be gone after setup: three options are expected, not four.
  dropdown->AddOptions({"stale"});
  ObjectManager* m = MakeManager({"Block", "Icosphere", "Gate3 block"});
  ASSERT_EQ(dropdown->options.size(), 3u);
  EXPECT_EQ(dropdown->options[0].text, "Block");
  EXPECT_EQ(dropdown->options[1].text, "Icosphere");
  EXPECT_EQ(dropdown->options[2].text, "Gate3 block");
  // MakeManager passes no camera or orbit, so the manager has to find this one in the scene.
  EXPECT_EQ(m->orbit(), orbit);
}

TEST_F(Chooser, LoadObjectReplacesTheShownCopyAndRetargetsTheOrbit) {
  ObjectManager* m = MakeManager({"Block", "Icosphere"});
  // The repeated 0 checks that loading the same choice again also replaces the copy instead of
  // adding a second.
  for (int choice : {1, 0, 0}) {
    // Set without notifying, so that the direct call below is the load being tested.
    dropdown->SetValueWithoutNotify(choice);
    m->LoadObject();
    // The children are counted after a frame, by which time the previous copy must have left the
    // container.
    engine.Frame(kDt);
    const auto& kids = container->transform()->children();
    ASSERT_EQ(kids.size(), 1u) << "one shown object at a time";
    EXPECT_EQ(kids[0]->sceneObject()->name, choice == 1 ? "Icosphere" : "Block");
    EXPECT_EQ(orbit->target.get(), kids[0]);
  }
}

TEST_F(Chooser, OrbitCentreStaysWhereTheTargetWasAtSetup) {
  ObjectManager* m = MakeManager({"Block"});
  engine.Frame(kDt);
  EXPECT_NEAR(DistanceToCentre(), orbit->distance, 1e-4f);
  m->LoadObject();  // the new target sits in the container, far from the centre
  // Without a different target, the centre check further down would prove nothing.
  ASSERT_NE(orbit->target.get(), target->transform());
  Input::QueuePointerDown({100, 100}, 1);
  for (int i = 0; i < 5; ++i) {
    Input::QueuePointerMove({140 + 30.0f * i, 120 + 10.0f * i});
    engine.Frame(kDt);
  }
  Input::QueuePointerUp({300, 120}, 1);
  engine.Frame(kDt);
  EXPECT_EQ(orbit->centre(), Vector3(1, 0.5f, -2));
  EXPECT_NEAR(DistanceToCentre(), orbit->distance, 1e-4f);
  // And the camera looks at the centre, not at the new target.
  const Vector3 toCentre = (Vector3(1, 0.5f, -2) - camObj->transform()->position()).normalized();
  // A dot product of 0.9999 between unit vectors allows an angle of about 0.8 degrees.
  EXPECT_GT(Vector3::Dot(camObj->transform()->forward(), toCentre), 0.9999f);
}

TEST_F(Chooser, SecondaryDragTurnsAndThePitchStopsAtItsLimit) {
  // The orbit has to run one frame before its angles can be read.
  engine.Frame(kDt);
  EXPECT_FLOAT_EQ(orbit->yaw(), 30);
  EXPECT_FLOAT_EQ(orbit->pitch(), 20);
  const Vector3 before = camObj->transform()->position();
  // The primary button does not turn.
  Input::QueuePointerDown({100, 100}, 0);
  Input::QueuePointerMove({200, 100});
  engine.Frame(kDt);
  Input::QueuePointerUp({200, 100}, 0);
  engine.Frame(kDt);
  EXPECT_FLOAT_EQ(orbit->yaw(), 30);
  EXPECT_EQ(camObj->transform()->position(), before);
  // 50 pixels right: yaw += xSpeed * 5 * distance; 40 pixels up: pitch -= ySpeed * 4.
  Input::QueuePointerDown({200, 100}, 1);
  Input::QueuePointerMove({250, 140});
  engine.Frame(kDt);
  // 50 pixels count as 5, times speed 5 and distance 2 is 50, so yaw goes from 30 to 80. Distance
  // plays no part in pitch: 40 pixels count as 4, times 5 is 20, which brings it from 20 to 0.
  EXPECT_NEAR(orbit->yaw(), 30 + 5 * 5 * 2, 1e-3f);
  EXPECT_NEAR(orbit->pitch(), 20 - 5 * 4, 1e-3f);
  // A long drag down: the pitch ends at yMaxLimit.
  for (int i = 1; i <= 10; ++i) {
    // Each step is 40 pixels down and adds 20 degrees. From 0, the fourth step reaches 80 and the
    // fifth is held at 90, so the remaining steps push against the limit.
    Input::QueuePointerMove({250, 140 - 40.0f * i});
    engine.Frame(kDt);
  }
  EXPECT_FLOAT_EQ(orbit->pitch(), 90);
}

TEST_F(Chooser, ACameraLookingUpKeepsItsPitchOnTheFirstDrag) {
  // Hides the fixture's camera so that the second one is the orbit under test.
  camObj->SetShown(false);
  camObj->transform()->setEulerAngles({-20, 30, 0});  // reads back as 340
  SceneObject* other = SceneObject::Create("second camera");
  other->transform()->setEulerAngles({-20, 30, 0});
  auto* up = other->AddBehaviour<CameraOrbit>();
  up->target = target->transform();
  // Places the pointer before the first frame, so the drag below measures exactly 10 pixels.
  Input::QueuePointerMove({100, 100});
  engine.Frame(kDt);
  // Taken as 340, the pitch would lie within one turn and be clamped to the upper limit of 90 on
  // the first drag.
  EXPECT_NEAR(up->pitch(), -20, 1e-3f);
  Input::QueuePointerDown({100, 100}, 1);
  Input::QueuePointerMove({100, 90});  // 10 pixels down: pitch -= ySpeed * -1
  engine.Frame(kDt);
  EXPECT_NEAR(up->pitch(), -15, 1e-3f);
  Input::QueuePointerUp({100, 90}, 1);
  engine.Frame(kDt);
}

TEST_F(Chooser, WheelUpBringsTheCameraCloserDownToDistanceMin) {
  orbit->distance = 6;
  orbit->distanceMin = 2;
  orbit->distanceMax = 10;
  engine.Frame(kDt);
  EXPECT_NEAR(DistanceToCentre(), 6, 1e-4f);
  // One wheel notch is 0.1 on the axis: 0.5 world units closer.
  struct Step {
    float notches, want;
  };
  // The distance carries over from step to step: 6 to 5.5, then 2 closer to 3.5, then 10 notches
  // ask for -1.5 and stop at 2. Two notches back give 3 at once, so no overshoot is remembered. 40
  // notches out ask for 23 and stop at 10.
  const Step steps[] = {{1, 5.5f}, {4, 3.5f}, {10, 2}, {1, 2}, {-2, 3}, {-40, 10}, {-1, 10}};
  for (const Step& s : steps) {
    Input::QueueWheel({0, s.notches});
    engine.Frame(kDt);
    EXPECT_NEAR(orbit->distance, s.want, 1e-4f) << s.notches << " notches";
    // Checks the camera's real position as well as the field, since the field could change without
    // the camera moving.
    EXPECT_NEAR(DistanceToCentre(), s.want, 1e-4f) << s.notches << " notches";
  }
}

TEST_F(Chooser, WithoutTargetTheCameraStaysPut) {
  orbit->target = nullptr;
  const Vector3 before = camObj->transform()->position();
  Input::QueueWheel({0, 5});
  engine.Frame(kDt);
  EXPECT_EQ(camObj->transform()->position(), before);
  EXPECT_FLOAT_EQ(orbit->distance, 2);
}

TEST_F(Chooser, LoadObjectOutOfRangeFailsWithItsText) {
  struct Case {
    std::vector<std::string> names;
    int value;
  };
  // An empty list, where even 0 is out of range; one past the end; and far past the end.
  const Case cases[] = {{{}, 0}, {{"Block"}, 1}, {{"Block", "Icosphere"}, 7}};
  for (const Case& c : cases) {
    ObjectManager* m = MakeManager(c.names);
    dropdown->value = c.value;  // as if the list had changed under the chooser
    try {
      m->LoadObject();
      // Does not leave the test, so the container is still checked and the remaining cases still
      // run.
      ADD_FAILURE() << "no error for value " << c.value << " of " << c.names.size();
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Error: selected object is out of range");
    }
    engine.Frame(kDt);
    EXPECT_TRUE(container->transform()->children().empty());
  }
}

TEST(DrawBoundsBox, TwelveYellowEdgesOfTheMeshBoundsInTheObjectsFrame) {
  Engine engine;
  SceneObject* o = SceneObject::Create("shown");
  o->transform()->setPosition({1, 2, 3});
  o->transform()->setEulerAngles({0, 90, 0});
  // Stretching x alone, together with the turn, shows whether the edges follow the whole transform
  // and not just the position.
  o->transform()->setLocalScale({2, 1, 1});
  auto mesh = std::make_shared<Mesh>();
  // The third vertex lies inside the span of the other two, so the bounds run from (0, 0, 0) to
  // (1, 0.5, 0.25).
  mesh->vertices = {{0, 0, 0}, {1, 0.5f, 0.25f}, {0.5f, 0, 0}};
  mesh->triangles = {0, 1, 2};
  mesh->RecalculateBounds();
  o->AddBehaviour<MeshHolder>()->setMesh(mesh);
  auto* box = o->AddBehaviour<DrawBounds>();
  engine.Frame(kDt);

  // The line list and its switch are shared by the whole program, so the test starts from an empty
  // list and turns the switch off again at the end.
  DebugLines::Clear();
  DebugLines::enabled = false;
  box->OnDebugDraw();
  EXPECT_TRUE(DebugLines::lines().empty()) << "nothing while debug drawing is off";

  DebugLines::enabled = true;
  box->OnDebugDraw();
  // Plain auto makes a copy, which the Clear on the next line does not empty.
  const auto lines = DebugLines::lines();
  DebugLines::Clear();
  DebugLines::enabled = false;
  ASSERT_EQ(lines.size(), 12u);
  // Corners: local (x in {0, 1}, y in {0, 0.5}, z in {0, 0.25}) scaled by (2, 1, 1), turned 90
  // degrees about y (x -> -z, z -> x), moved by (1, 2, 3).
  std::vector<Vector3> corners;
  // Local (1, 0.5, 0.25) is scaled to (2, 0.5, 0.25), turned to (0.25, 0.5, -2) and moved to
  // (1.25, 2.5, 1), which is what the formula gives.
  for (float x : {0.0f, 1.0f})
    for (float y : {0.0f, 0.5f})
      for (float z : {0.0f, 0.25f}) corners.push_back(Vector3(1 + z, 2 + y, 3 - 2 * x));
  auto isCorner = [&](Vector3 p) {
    return std::any_of(corners.begin(), corners.end(), [&](Vector3 c) { return Vector3::Distance(c, p) < 1e-4f; });
  };
  // A line along a diagonal would pass the corner check, so the lengths are added up too; the
  // twelve edges come to 11.
  float total = 0;
  for (const auto& l : lines) {
    EXPECT_TRUE(isCorner(l.start) && isCorner(l.end)) << l.start << " " << l.end;
    EXPECT_EQ(l.color, Color::yellow());
    total += Vector3::Distance(l.start, l.end);
  }
  EXPECT_NEAR(total, 4 * (2 + 0.5f + 0.25f), 1e-4f);  // each edge length four times

  // Disabled, it draws nothing.
  box->setEnabled(false);
  DebugLines::enabled = true;
  box->OnDebugDraw();
  EXPECT_TRUE(DebugLines::lines().empty());
  DebugLines::enabled = false;
}

}  // namespace
}  // namespace cm
