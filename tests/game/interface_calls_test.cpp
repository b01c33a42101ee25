// What the game controller asks of the interface, in its order: the panels of a prepared,
// running, failed and finished level, the background chosen before the wrap, the cut messages
// and sounds of a pass, the crown flight and crown icon, and the result screen's final score.
#include "GameUi.h"
#include "ui/UIgatePrefab.h"

using namespace cm;
using namespace cm::test;

namespace {
// Column 5, gates in rows 1, 3 and 5, straight cells after the last one for plus and crowns.
const std::string kThreeGates = [] {
  std::vector<std::string> v(110, "0");
  for (int row : {0, 2, 4, 6, 7, 8, 9}) v[static_cast<size_t>(row * 11 + 5)] = "V_";
  for (int row : {1, 3, 5}) v[static_cast<size_t>(row * 11 + 5)] = "V_Square";
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
  return s;
}();

// The interface is fully wired: no call into it may fail.
void ExpectNoErrors(const LogCapture& cap) {
  for (const LogLine& l : cap.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

void Pass(GameWorld& w, size_t k) {
  w.gc->Portals.at(k)->GetBehaviour<PartElement>()->passCount = 2;
  w.Step();
}
}  // namespace

TEST(InterfaceCalls, PreparingTheNextLevelColoursTheBackgroundBeforeTheWrapAndOffersTheStart) {
  GameWorld w("V_\nV_\nV_\nV_\nV_");
  GameUi u(w);
  LogCapture all;
  w.BuildFirstLevel();
  ASSERT_EQ(Vars::MaxLevel, 4);
  Vars::currentLevel = 3;
  u.ui->panelCollision->SetShown(true);
  u.fsl->PanelFinal->SetShown(true);
  LogCapture cap;
  w.gc->PlayWithTap();
  const auto& lines = cap.lines();
  size_t bg = 0;
  while (bg < lines.size() && lines[bg].text != "SET BG COLOR") ++bg;
  ASSERT_LT(bg + 1, lines.size());
  EXPECT_EQ(lines[bg + 1].text, "4");  // the gradient of level 4, chosen before the number wraps to 0
  EXPECT_EQ(Vars::currentLevel, 0);
  EXPECT_TRUE(u.ui->btn_start->isShown());
  EXPECT_TRUE(u.ui->ingamePanel->isShown());
  EXPECT_FALSE(u.ui->panelCollision->isShown());
  EXPECT_FALSE(u.fsl->PanelFinal->isShown());
  EXPECT_FALSE(w.mom->startmove());
  w.BuildFirstLevel();
  EXPECT_TRUE(u.ui->levelParent->sceneObject()->isShown());  // the late call shows the level map
  ExpectNoErrors(all);
}

TEST(InterfaceCalls, APassPlaysTheGateSoundAndShowsItsCutMessageAWallTouchShowsTheFailure) {
  GameWorld w(kThreeGates);
  GameUi u(w);
  LogCapture all;
  w.BuildFirstLevel();
  Vars::currentLevel = 1;  // no tutorial pause
  u.fsl->PanelFinal->SetShown(true);
  w.gc->JustPlay();
  EXPECT_TRUE(u.ui->gatesParent->sceneObject()->isShown());
  EXPECT_FALSE(u.ui->levelParent->sceneObject()->isShown());
  EXPECT_TRUE(u.ui->ingamePanel->isShown());
  EXPECT_FALSE(u.fsl->PanelFinal->isShown());
  ASSERT_FALSE(u.msgs->goGoodCut->isShown());

  GameController::mainObjMass = 0.16f;  // 240: good
  Pass(w, 0);
  EXPECT_EQ(u.LastSound(), SoundController::sgate);
  EXPECT_TRUE(u.msgs->goGoodCut->isShown());
  EXPECT_FALSE(u.msgs->goBadCut->isShown());
  EXPECT_FALSE(u.msgs->goPerfectCut->isShown());

  w.gc->PassSucess(200);  // 200 itself is a bad cut
  EXPECT_TRUE(u.msgs->goBadCut->isShown());
  EXPECT_FALSE(u.msgs->goPerfectCut->isShown());
  ASSERT_EQ(u.ui->gatesList.size(), 3u);

  // A wall touch: the failure panel, the collision sound, and the run's scores gone.
  w.gc->DetectedCollision();
  EXPECT_TRUE(u.ui->panelCollision->isShown());
  EXPECT_EQ(u.LastSound(), SoundController::sCollision);
  EXPECT_TRUE(w.gc->scores.empty());
  ExpectNoErrors(all);
}

TEST(InterfaceCalls, APerfectLastGateFliesItsCrownThenTheLevelEndOpensTheResultScreen) {
  GameWorld w(kThreeGates);
  GameUi u(w);
  LogCapture all;
  w.BuildFirstLevel();
  Vars::currentLevel = 1;
  w.gc->JustPlay();
  GameController::mainObjMass = 0.16f;
  Pass(w, 0);
  Pass(w, 1);
  GameController::mainObjMass = 0.2f;  // perfect
  Pass(w, 2);
  EXPECT_TRUE(u.msgs->goPerfectCut->isShown());
  ASSERT_EQ(u.ui->gatesList.size(), 3u);
  Transform* crownSlot = u.ui->gatesList[2]->crown->transform();
  EXPECT_EQ(crownSlot->childCount(), 0);
  w.StepSeconds(0.15f);
  EXPECT_TRUE(u.cameraAnimator->enabled());
  // The fall-off trigger has taken the camera into its fall.
  EXPECT_EQ(u.cameraAnimator->currentState(), "Fall");
  w.StepSeconds(1.0f);  // the crown flight lands on the icon of the gate just passed
  EXPECT_EQ(crownSlot->childCount(), 1);

  w.StepSeconds(0.5f);  // 1.65 s after the pass: the level has ended
  // The scene stays on the screen until the result panel stands in front of it.
  EXPECT_TRUE(u.camera->sceneObject()->isShown());
  EXPECT_TRUE(w.final3d->isShown());
  ASSERT_NE(w.gc->dropObject(), nullptr);
  EXPECT_EQ(w.gc->dropObject()->transform()->parent(), u.fsl->Main2DObjNull->transform());
  float expected = w.gc->CalculateFinalScore();
  w.StepSeconds(0.85f);
  EXPECT_FLOAT_EQ(u.fsl->percentage, expected);
  EXPECT_TRUE(u.fsl->PanelFinal->isShown());
  w.Step(1);
  EXPECT_FALSE(u.camera->sceneObject()->isShown()) << "the scene is still drawn under the result panel";

  // The crown of gate 2 picked up on the lane marks its icon.
  w.gc->GrowMainObject(300, 2, true);
  w.Step(2);
  EXPECT_TRUE(u.ui->gatesList[2]->crownCollected->isShown());
  ExpectNoErrors(all);
}

TEST(InterfaceCalls, TheTutorialHintShowsAfterTheStartOfLevelZeroAndTheFirstPressHidesIt) {
  GameWorld w(kThreeGates);
  GameUi u(w);
  LogCapture all;
  w.BuildFirstLevel();
  u.ui->panelTutorial->SetShown(false);
  w.gc->JustPlay();
  EXPECT_FALSE(u.ui->panelTutorial->isShown());  // 0.01 s later
  w.Step(2);
  EXPECT_TRUE(u.ui->panelTutorial->isShown());
  EXPECT_FALSE(w.mom->startmove());
  Input::QueuePointerDown({400, 300});
  w.Step();
  EXPECT_FALSE(u.ui->panelTutorial->isShown());
  EXPECT_TRUE(w.gc->tutorialActive);  // the press hides the hint, the release ends the pause
  Input::QueuePointerUp({400, 300});
  w.Step();
  EXPECT_FALSE(w.gc->tutorialActive);
  EXPECT_TRUE(w.mom->startmove());
  EXPECT_EQ(w.events, std::vector<std::string>{"Tutorial Complete"});
  ExpectNoErrors(all);
}
