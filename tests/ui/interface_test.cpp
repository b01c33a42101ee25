// The interface controller: level map, gate strip, panels, start and restart, background.
#include <string>
#include <vector>

#include "ui/UIlevelPrefab.h"
#include "UiScene.h"

namespace cmtest {
namespace {

// Checks the level map, the gate strip, the panels, the start and restart buttons and the
// background by setting the game's shared state and then asking the interface controller to
// redraw. The usual path is to set Vars::currentLevel, or GameController::gate with the scores,
// call ShowLevel or ShowGates, and read the icons back. Both calls rebuild their icons from that
// state, and the replaced ones leave the parent only with the next frame. Tests that count
// children therefore step a frame first.
class Interface : public UiScene {};

// The level counts from zero while the texts count from one, so level 3 is the icon that reads 4.
struct MapCase {
  int level;
  std::vector<std::string> numbers;  // the five texts
  std::vector<std::string> faces;    // sprites of the first four
};

// The map begins at the multiple of four at or below the current level: level 5 gives the group 4
// to 7, shown as 5 to 8, with the present as 9.
TEST_F(Interface, LevelMapShowsTheGroupOfFourAndAPresent) {
  const std::vector<MapCase> cases = {
      {0, {"1", "2", "3", "4", "5"}, {"blue", "gray", "gray", "gray"}},
      {3, {"1", "2", "3", "4", "5"}, {"green", "green", "green", "blue"}},
      {4, {"5", "6", "7", "8", "9"}, {"blue", "gray", "gray", "gray"}},
      {5, {"5", "6", "7", "8", "9"}, {"green", "blue", "gray", "gray"}},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Vars::currentLevel = c.level;
    ui->ShowLevel();
    ASSERT_EQ(ui->levelList.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      UIlevelPrefab* icon = ui->levelList[i];
      EXPECT_EQ(icon->txt->text, c.numbers[i]) << i;
      EXPECT_EQ(icon->present->isShown(), i == 4) << i;
      // The fifth icon is the present and has no face of its own, so it is checked separately
      // below.
      if (i < 4) {
        EXPECT_EQ(SpriteName(icon->img), c.faces[i]) << i;
      }
    }
    Image* presentFace = ui->levelList[4]->img;
    EXPECT_EQ(presentFace->sprite, nullptr);
    // An image without a sprite could still draw as a plain block of colour, so its colour is
    // fully transparent too.
    EXPECT_EQ(presentFace->color, Color(0, 0, 0, 0));
    // The icons this rebuild replaced leave the parent with this frame, which the child count
    // after the loop relies on.
    engine.Frame(kDt);
  }
  // Rebuilding destroys the previous icons: only the last five remain.
  EXPECT_EQ(ui->levelParent->childCount(), 5);
}

// Levels behind the current one show how they were left; the current one and those ahead do not.
TEST_F(Interface, LevelMapShowsFinishedPerfectAndSkippedLevelsApart) {
  using R = Progress::Result;
  // The keys are levels counted from zero. Seen from level 7, results 4 and 5 lie behind and show,
  // 7 is the current level, and 9 is outside the group.
  Progress::best = {{4, R::Perfect}, {5, R::Skipped}, {7, R::Perfect}, {9, R::Skipped}};
  Vars::currentLevel = 7;
  ui->ShowLevel();
  std::vector<std::string> faces;
  for (int i = 0; i < 4; ++i) faces.push_back(SpriteName(ui->levelList[i]->img));
  // Level 6 has no result kept (played before results were kept): plain finished.
  EXPECT_EQ(faces, (std::vector<std::string>{"gold", "skipped", "green", "blue"}));
  Vars::currentLevel = 8;
  ui->ShowLevel();
  faces.clear();
  for (int i = 0; i < 4; ++i) faces.push_back(SpriteName(ui->levelList[i]->img));
  // Level 9 is now in the group and has a kept result, but it lies ahead of level 8 and stays
  // gray.
  EXPECT_EQ(faces, (std::vector<std::string>{"blue", "gray", "gray", "gray"}));
}

// The map and the gate strip take turns, and the two side buttons come and go with the map.
TEST_F(Interface, ShowLevelAndShowGatesSwapTheStripsAndSideButtons) {
  SetGates(2);
  ui->ShowGates();
  EXPECT_FALSE(ui->levelParent->sceneObject()->isShown());
  EXPECT_TRUE(ui->gatesParent->sceneObject()->isShown());
  EXPECT_FALSE(ui->btnSideAds->isShown());
  EXPECT_FALSE(ui->btnSideShop->isShown());
  ui->ShowLevel();
  EXPECT_TRUE(ui->levelParent->sceneObject()->isShown());
  EXPECT_FALSE(ui->gatesParent->sceneObject()->isShown());
  EXPECT_TRUE(ui->btnSideAds->isShown());
  EXPECT_TRUE(ui->btnSideShop->isShown());
}

TEST_F(Interface, LevelIconStateOutsideTheTableChangesOnlyTheNumber) {
  Vars::currentLevel = 0;
  ui->ShowLevel();
  UIlevelPrefab* icon = ui->levelList[1];
  // Level 41 must read 42. State 9 has no entry, so the gray face this icon had as a level ahead
  // stays.
  icon->SetLevel(41, 9);
  EXPECT_EQ(icon->txt->text, "42");
  EXPECT_EQ(SpriteName(icon->img), "gray");
  EXPECT_FALSE(icon->present->isShown());
}

// The state of every gate icon, read back from what it shows.
std::string GateState(UIgatePrefab* g) {
  std::string face = SpriteName(g->img);
  bool crown = g->crown->isShown();
  // A shown crown object with its picture off is the landing state, in which the flying copy has
  // yet to arrive. Shown and enabled have to be read apart to tell it from a plain crown.
  bool crownLit = g->crown->GetBehaviour<Image>()->enabled();
  bool collected = g->crownCollected->isShown();
  if (face == "notfinished" && !crown && !collected) return "ahead";
  if (face == "current" && !crown && !collected) return "current";
  if (face == "finished" && !crown && !collected) return "passed";
  if (face == "finished" && crown && crownLit && !collected) return "crown";
  if (face == "finished" && crown && !crownLit && !collected) return "crown-landing";
  if (face == "finished" && !crown && collected) return "collected";
  // A mix that matches no state comes back with its face name, so a failed comparison prints what
  // was seen.
  return "? " + face;
}

std::vector<std::string> States(const std::vector<UIgatePrefab*>& icons) {
  std::vector<std::string> r;
  for (UIgatePrefab* g : icons) r.push_back(GateState(g));
  return r;
}

TEST_F(Interface, GateStripFollowsPassedGatesAndPerfectCuts) {
  struct StripCase {
    const char* what;
    int gate;
    std::vector<float> scores;
    std::vector<std::string> expected;
  };
  // A passed gate gets a crown at 300, and 299.5 is not enough. If that gate is the last one
  // passed, its crown is still landing: gate 2 with {120, 300} gives crown-landing on the second
  // icon, and one more pass turns it into a plain crown. Passed gates without a score count as
  // ordinary.
  const std::vector<StripCase> cases = {
      {"start of a run", 0, {}, {"current", "ahead", "ahead", "ahead"}},
      {"second gate perfect", 2, {120, 300}, {"passed", "crown-landing", "current", "ahead"}},
      {"then an ordinary gate", 3, {120, 300, 250}, {"passed", "crown", "passed", "current"}},
      {"first gate perfect, just passed", 1, {300}, {"crown-landing", "current", "ahead", "ahead"}},
      {"no score list", 2, {}, {"passed", "passed", "current", "ahead"}},
      {"all passed", 4, {300, 299.5f, 300, 10}, {"crown", "passed", "crown", "passed"}},
  };
  SetGates(4);
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameController::gate = c.gate;
    game->scores = c.scores;
    ui->ShowGates();
    ASSERT_EQ(ui->gatesList.size(), 4u);
    std::vector<UIgatePrefab*> listed;
    for (auto& g : ui->gatesList) listed.push_back(g);
    EXPECT_EQ(States(listed), c.expected);
    // Without this frame the icons of the previous case would still be counted among the children.
    engine.Frame(kDt);
    // The strip's children: start marker, the icons in gate order, end marker.
    ASSERT_EQ(ui->gatesParent->childCount(), 6);
    EXPECT_EQ(ui->gatesParent->GetChild(0), lvlStart->transform());
    EXPECT_EQ(ui->gatesParent->GetChild(5), lvlEnd->transform());
    EXPECT_EQ(StripIcons(), listed);
  }
}

TEST_F(Interface, CrownPickupStateLastsUntilTheNextRebuild) {
  SetGates(3);
  GameController::gate = 3;
  game->scores = {300, 300, 100};
  ui->ShowGates();
  // The pickup is set on the icon alone. The scores don't record it, so the rebuild below works
  // the crown out again from the 300.
  ui->SetGateIcon(0, 4);
  EXPECT_EQ(GateState(ui->gatesList[0]), "collected");
  ui->gatesList[1]->SetImage(6);  // outside the table: nothing changes
  EXPECT_EQ(GateState(ui->gatesList[1]), "crown");
  ui->ShowGates();
  EXPECT_EQ(GateState(ui->gatesList[0]), "crown");
}

TEST_F(Interface, LevelWithoutGatesLeavesOnlyTheMarkers) {
  SetGates(3);
  ui->ShowGates();
  // Going from three gates to none shows that old icons are cleared even when no new ones take
  // their place.
  SetGates(0);
  ui->ShowGates();
  engine.Frame(kDt);
  EXPECT_TRUE(ui->gatesList.empty());
  ASSERT_EQ(ui->gatesParent->childCount(), 2);
  EXPECT_EQ(ui->gatesParent->GetChild(0), lvlStart->transform());
  EXPECT_EQ(ui->gatesParent->GetChild(1), lvlEnd->transform());
}

// The test makes no call of its own, so it checks the state that the fixture's set-up leaves
// behind.
TEST_F(Interface, SetUpShowsLoadingAndInGameAndRemembersTheCamera) {
  EXPECT_EQ(UIController::uic, ui);
  EXPECT_EQ(ui->grad.get(), grad);
  EXPECT_EQ(ui->uiAnim.get(), msgs);
  EXPECT_TRUE(ui->panelLoading->isShown());
  EXPECT_TRUE(ui->ingamePanel->isShown());
  EXPECT_FALSE(ui->panelTutorial->isShown());
  EXPECT_FALSE(fsl->PanelFinal->isShown());
  EXPECT_EQ(ui->mainCamOldPosition, Vector3(1, 5, -10));
}

TEST_F(Interface, DiamondCounterFollowsTheCount) {
  engine.Frame(kDt);
  EXPECT_EQ(ui->txtDiamonds->text, "0");
  // The text is refreshed by the frame and not by the assignment, so a frame has to pass before it
  // is read.
  Vars::diamonds = 57;
  engine.Frame(kDt);
  EXPECT_EQ(ui->txtDiamonds->text, "57");
}

TEST_F(Interface, BackgroundWalksThroughTheGradientsOnePerLevel) {
  // Past the last gradient the walk starts again at the first.
  const int n = static_cast<int>(grad->colors.size());
  ASSERT_GE(n, 2);
  // Runs two levels past the end: with n gradients, levels n and n + 1 must show gradients 0 and 1
  // again.
  for (int level = 0; level < n + 2; ++level) {
    Vars::currentLevel = level;
    // A new capture for each level keeps the two expected lines at positions 0 and 1.
    LogCapture log;
    ui->SetBacgourndColor();
    ASSERT_GE(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "SET BG COLOR");
    EXPECT_EQ(log.lines()[1].text, std::to_string(level % n));
    auto texture = grad->bgMain->sprite->texture;
    EXPECT_EQ(texture->GetPixel(0, 5), grad->colors.at(level % n).color1) << level;
  }
}

TEST_F(Interface, StartButtonStartsTheRunAndReportsIt) {
  SetGates(2);
  Vars::currentLevel = 2;
  LogCapture log;
  ui->JustPlay();
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines()[0].text, "JustPlay");
  EXPECT_FALSE(ui->btn_start->isShown());
  EXPECT_FALSE(ui->panelCollision->isShown());
  EXPECT_TRUE(ui->gatesParent->sceneObject()->isShown());  // the strip replaces the map
  EXPECT_EQ(ui->gatesList.size(), 2u);
  // Comparing the whole list also proves that the start is reported once and nothing else is.
  EXPECT_EQ(events.events(), std::vector<std::string>{"Level Started"});
}

TEST_F(Interface, RestartPreparesTheSameLevelAgain) {
  Vars::currentLevel = 7;
  ui->panelCollision->SetShown(true);
  ui->StartGame();
  EXPECT_EQ(Vars::currentLevel, 7);
  EXPECT_FALSE(ui->panelCollision->isShown());
  EXPECT_TRUE(ui->btn_start->isShown());  // offered again by the preparation
  EXPECT_EQ(events.events(), std::vector<std::string>{"Level Restart"});
  // The level is rebuilt some time after StartGame returns, so the map can't be checked straight
  // away.
  Run(0.3f);
  // The rebuild brings the level map back: level 7 is the last of its group.
  ASSERT_EQ(ui->levelList.size(), 5u);
  EXPECT_EQ(SpriteName(ui->levelList[3]->img), "blue");
}

TEST_F(Interface, ContinueGameAdvancesTheLevel) {
  Vars::currentLevel = 3;
  ui->ContinueGame();
  EXPECT_EQ(Vars::currentLevel, 4);
  // Moving on to the next level reports neither a start nor a restart by itself.
  EXPECT_TRUE(events.events().empty());
}

}  // namespace
}  // namespace cmtest
