// Checks on the real game scene: the path order of every built-in level, the templates the game
// copies, and the game going on after a cut the cutter refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/HoleShapes.h"
#include "content/MeshBuilder.h"
#include "game/GameController.h"
#include "game/PartElement.h"
#include "game/Vars.h"
#include "GameSceneFixture.h"
#include "LevelPaths.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/render/Camera.h"
#include "platform/services/LocalAppEventsService.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "slicing/VolumeCalculation.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"

#include <algorithm>

namespace cm {
namespace {

class GameSceneTest : public test::GameSceneFixture {
 protected:
  void Build(int level) {
    Vars::currentLevel = level;
    GameController::gc->ReadData();
    for (int i = 0; i < 20; ++i) pilot->Step();
  }
};

// Each point's successor in the follower's nearest-neighbour order is the next one along the
// path: the elements come in walking order, two points each, and gates in the same order.
// Every level build's gate carriers give the weight display its cue: the display shows the
// level's block, easing up to its volume x 1000 within a second, and the log says so once.
TEST_F(GameSceneTest, TheWeightDisplayStartsOnEveryLevelBuild) {
  for (int level : {0, 3}) {
    SCOPED_TRACE("level " + std::to_string(level));
    LogCapture log;
    Build(level);
    const float volume = VolumeCalculation::Calc(*GameController::gc->mainObj->GetBehaviour<MeshHolder>()->mesh());
    for (int i = 0; i < 90; ++i) pilot->Step();  // the cue at 0.5 s, then the second of easing
    char want[64];
    std::snprintf(want, sizeof want, "Weight: %.2f", static_cast<double>(volume * 1000));
    ASSERT_TRUE(GameController::gc->InfoText);
    EXPECT_EQ(GameController::gc->InfoText->text, want);
    EXPECT_TRUE(GameController::gc->InfoText->sceneObject()->isShown());
    EXPECT_FALSE(GameController::gc->showweightOn());
    int lines = 0;
    for (const LogLine& l : log.lines()) lines += l.text.rfind(want, 0) == 0;
    EXPECT_EQ(lines, 1);
    // The cue is spent; the gates stand.
    EXPECT_TRUE(SceneObject::Find("WeightCue") == nullptr);
    for (auto& p : GameController::gc->Portals) EXPECT_TRUE(p && p->alive());
  }
}

// The development aids live in the game scene: the store link is logged at start, and S saves
// the main camera's picture as the numbered file.
TEST(GameSceneDevTools, StoreLinkAtStartAndTheScreenshotKey) {
  namespace fs = std::filesystem;
  // The process's own folder: the Debug and Release suites may run this at once.
  const fs::path dir = fs::path(::testing::TempDir()) / ("carvemoor-devtools-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Assets" / "Resources");
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  {
    LogCapture log;
    Engine engine;
    GameApp app(engine);
    Autopilot pilot(engine, app.scene());
    pilot.Step();
    int links = 0;
    for (const LogLine& l : log.lines())
      links += l.text.find("/store/apps/details?id=com.brindlewick.carvemoor&time=") != std::string::npos;
    EXPECT_EQ(links, 2);
    Input::QueueKey(Key::S, true);
    pilot.Step();
    Input::QueueKey(Key::S, false);
    pilot.Step();
    EXPECT_TRUE(log.Contains("Screenshot saved."));
  }
  fs::current_path(old);
  EXPECT_TRUE(fs::exists(dir / "Assets" / "Resources" / "screenshot0000.png"));
  fs::remove_all(dir);
}

TEST_F(GameSceneTest, PathOrderOfEveryBuiltInLevelFollowsThePath) {
  auto levels = test::BuiltInLevels();
  ASSERT_GE(levels.size(), 25u);
  for (int n = 0; n + 1 < static_cast<int>(levels.size()); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    Build(n);
    auto walk = test::WalkLevel(levels[n]);
    std::vector<Transform*> order = GameController::gc->PathOrder();
    ASSERT_EQ(order.size(), 1 + 2 * walk.size());
    EXPECT_EQ(order[0]->sceneObject()->name, "Point");
    for (size_t i = 1; i < order.size(); ++i) {
      Transform* element = order[i]->parent();
      ASSERT_NE(element, nullptr);
      const auto& expected = walk[(i - 1) / 2];
      EXPECT_EQ(element->position(), expected.origin) << "point " << i << " " << order[i]->sceneObject()->name;
      EXPECT_LT(Vector3::Distance(order[i - 1]->position(), order[i]->position()), 10.0f) << "point " << i;
    }
    // Gates in path order, each turned so its right axis points back along the path.
    std::vector<std::string> gates;
    for (const auto& e : walk)
      if (!e.gate.empty()) gates.push_back(e.gate);
    ASSERT_EQ(GameController::gc->Portals.size(), gates.size());
    for (size_t g = 0; g < gates.size(); ++g) {
      SceneObject* part = GameController::gc->Portals[g];
      ASSERT_NE(part->GetBehaviour<PartElement>(), nullptr);
      EXPECT_EQ(part->transform()->parent()->sceneObject()->name, gates[g]);
    }
  }
}

// The follower orders the points through a grid; the chain must be the one a scan of every
// point gives, point for point, on every built-in level.
TEST_F(GameSceneTest, PathOrderOfEveryBuiltInLevelIsTheFullScansChain) {
  auto levels = test::BuiltInLevels();
  ASSERT_GE(levels.size(), 25u);
  for (int n = 0; n + 1 < static_cast<int>(levels.size()); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    Build(n);
    std::vector<Transform*> points;
    for (SceneObject* o : SceneObject::FindAllWithTag("ElPoints")) points.push_back(o->transform());
    std::vector<Transform*> expected{GameController::gc->startObj->transform()->Find("Point")};
    std::vector<bool> taken(points.size(), false);
    for (size_t step = 0; step < points.size(); ++step) {
      Vector3 from = expected.back()->position();
      int best = -1;
      float bestDistance = 0;
      for (size_t i = 0; i < points.size(); ++i) {
        float d = Vector3::Distance(points[i]->position(), from);
        if (!taken[i] && (best < 0 || d < bestDistance)) {
          best = static_cast<int>(i);
          bestDistance = d;
        }
      }
      taken[static_cast<size_t>(best)] = true;
      expected.push_back(points[static_cast<size_t>(best)]);
    }
    ASSERT_GT(expected.size(), 3u);
    EXPECT_EQ(GameController::gc->PathOrder(), expected);
  }
}

TEST_F(GameSceneTest, GateTemplatesMeasureTheirHolesAndTheBlockIsTheUnitCube) {
  Build(0);
  for (const auto& s : HoleShapes::All()) {
    SCOPED_TRACE(s.name);
    SceneObject* t = engine.templates().Load("Portals/" + s.name);
    ASSERT_NE(t, nullptr);
    PartElement* pe = t->GetBehaviourInChildren<PartElement>(true);
    ASSERT_NE(pe, nullptr);
    EXPECT_EQ(pe->transform()->parent(), t->transform());  // a direct child of the gate copy
    auto* mf = pe->myMesh->GetBehaviour<MeshHolder>();
    ASSERT_NE(mf, nullptr);
    // Hole and block volumes compare as their cross-sections in the world: the hole's area over
    // the uncut block's (0.95 x 0.95 in the world), which is below 1, so every gate needs a cut.
    float hole = VolumeCalculation::Calc(*mf->commonMesh);
    float areaRatio = MeshBuilder::SignedArea(s.outline) / (GameScene::kBlockScale * GameScene::kBlockScale);
    EXPECT_NEAR(hole, areaRatio, 1e-4f);
    EXPECT_LT(hole, 1.0f);
  }
  SceneObject* block = GameController::gc->mainObj;
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->layer, 11);
  EXPECT_EQ(block->GetBehaviour<MeshHolder>()->commonMesh->vertexCount(), 24);
  EXPECT_FLOAT_EQ(VolumeCalculation::Calc(*block->GetBehaviour<MeshHolder>()->commonMesh), 1.0f);
  // The swipe surface is within the swipe ray's reach of the main camera.
  float reach = Vector3::Distance(app->scene().mainCamera->transform()->position(),
                                  app->scene().swipeSurface->transform()->position());
  EXPECT_LT(reach, 10.0f);
}

// Every press of a button clicks, once and at the press (before the release): the start button,
// a side button, the restart after a crash. A press no button takes, on the running level, is
// silent.
TEST_F(GameSceneTest, EveryButtonPressClicksOnceAndNothingElseDoes) {
  const auto clicks = [](const LogCapture& log) { return log.Count("playing sound: " + SoundController::sclick); };
  const auto pressAndCount = [&](Vector2 at) {
    LogCapture log;
    Input::QueuePointerMove(at);
    Input::QueuePointerDown(at);
    pilot->Step();
    const int onPress = clicks(log);
    Input::QueuePointerUp(at);
    pilot->Step();
    EXPECT_EQ(clicks(log), onPress) << "the release clicks again";
    return onPress;
  };
  const auto centre = [](SceneObject* o) { return LayoutRect::Of(o)->screenRect().center(); };
  UIController* ui = app->scene().ui;
  Build(1);
  ASSERT_TRUE(pilot->LevelReady());
  for (int i = 0; i < 30; ++i) pilot->Step();
  // The shop opens and closes: two presses, two clicks.
  EXPECT_EQ(pressAndCount(centre(ui->btnSideShop)), 1) << "the shop button";
  EXPECT_EQ(pressAndCount(centre(ui->btnSideShop->transform()->parent()->Find("PanelShop/ShopCard/ShopClose")->sceneObject())), 1)
      << "the shop's OK";
  EXPECT_EQ(pressAndCount(app->scene().startButton->rectTransform()->screenRect().center()), 1) << "the start button";
  ASSERT_TRUE(MainObjMovement::mom->startmove());
  for (int i = 0; i < 10; ++i) pilot->Step();
  EXPECT_EQ(pressAndCount({540, 400}), 0) << "a press on the running level";
  // Into the first wall uncut; the restart clicks.
  for (int i = 0; i < 1200 && !ui->panelCollision->isShownInTree(); ++i) pilot->Step();
  ASSERT_TRUE(ui->panelCollision->isShownInTree());
  for (int i = 0; i < 30; ++i) pilot->Step();
  EXPECT_EQ(pressAndCount(app->scene().restartButton->rectTransform()->screenRect().center()), 1) << "restart";
}

// A cut the cutter refuses (a broken mesh) leaves the block as it was and the game goes on: the
// block keeps moving and, once its mesh is whole again, the next swipe cuts.
TEST_F(GameSceneTest, ACutThatRaisesACutterErrorLeavesTheBlockUnchangedAndTheGameRunning) {
  LogCapture log;
  Build(0);
  ASSERT_TRUE(pilot->LevelReady());
  pilot->Tap(app->scene().startButton->rectTransform()->screenRect().center());
  for (int i = 0; i < 3; ++i) pilot->Step();
  pilot->Tap({540, 700});  // ends the tutorial pause
  ASSERT_FALSE(GameController::gc->tutorialActive);
  SceneObject* block = GameController::gc->mainObj;
  Mesh& mesh = *block->GetBehaviour<MeshHolder>()->commonMesh;
  const Mesh whole = mesh;
  // One triangle naming a vertex the mesh does not have.
  mesh.triangles.insert(mesh.triangles.end(), {0, 1, static_cast<int32_t>(mesh.vertices.size()) + 5});
  const Mesh broken = mesh;
  Vector2 from, to;
  ASSERT_TRUE(pilot->SwipePoints({0.3f, -0.4f}, {0.3f, 0.4f}, from, to));
  pilot->Swipe(from, to);
  EXPECT_EQ(log.Count("is outside the source mesh"), 1);
  // The cut works on the block's own copy of the mesh, which it left as it was.
  Mesh& cut = *block->GetBehaviour<MeshHolder>()->commonMesh;
  EXPECT_EQ(cut.vertices, broken.vertices);
  EXPECT_EQ(cut.triangles, broken.triangles);
  EXPECT_EQ(block->tag, "Sliceable");
  EXPECT_EQ(block, GameController::gc->mainObj.get());
  cut = whole;
  // The game goes on: the block moves and a new cut still cuts.
  Vector3 p0 = app->scene().mainObjParent->position();
  for (int i = 0; i < 10; ++i) pilot->Step();
  EXPECT_GT(Vector3::Distance(app->scene().mainObjParent->position(), p0), 0.5f);
  float area0 = MeshBuilder::SignedArea(pilot->BlockSilhouette());
  ASSERT_TRUE(pilot->SwipePoints({-0.2f, 0.4f}, {-0.2f, -0.4f}, from, to));
  pilot->Swipe(from, to);
  EXPECT_LT(MeshBuilder::SignedArea(pilot->BlockSilhouette()), area0 - 0.1f);
}

}  // namespace
}  // namespace cm

namespace cm {
namespace {

TEST_F(GameSceneTest, VideoButtonsShowTheirVideoAndGrantTheReward) {
  // The menu's side video button skips the level once the local ad service has a video ready.
  for (int i = 0; i < 60; ++i) pilot->Step();
  SceneObject* side = UIController::uic->btnSideAds.get();
  ASSERT_TRUE(side && side->isShownInTree());
  Button* b = side->GetBehaviour<Button>();
  ASSERT_TRUE(b->interactable) << "the ad service should have a video ready by now";
  const int before = Vars::currentLevel;
  pilot->Tap(b->rectTransform()->screenRect().center());
  for (int i = 0; i < 180; ++i) pilot->Step();
  EXPECT_EQ(Vars::currentLevel, before + 1);
  const auto& ev = app->appEvents().events();
  EXPECT_EQ(std::count(ev.begin(), ev.end(), std::string("Level Skipped")), 1);
}

}  // namespace
}  // namespace cm
