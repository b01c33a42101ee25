// The level build: elements on the grid, gates mounted on portal points, the path order of gates
// and elements, the turn of the gates toward the block, the lane and the ghost at the next gate.
#include <cmath>

#include "GameWorld.h"
#include "platform/core/Storage.h"
#include "platform/physics/Rigidbody.h"

using namespace cm;
using namespace cm::test;

namespace {
// A level line of `n` cells, all "0" but the given ones.
std::string Line(int n, std::initializer_list<std::pair<int, const char*>> cells) {
  std::vector<std::string> v(static_cast<size_t>(n), "0");
  for (auto& [i, c] : cells) v[static_cast<size_t>(i)] = c;
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
  return s;
}

// Column 5 (x = 0), rows 0 to 4, gates in rows 1 and 3: the block travels toward -z from the start.
const std::string kColumn = Line(50, {{5, "V_"}, {16, "V_Square"}, {27, "V_"}, {38, "V_Square"}, {49, "V_"}});
}  // namespace

TEST(LevelBuild, ElementsLieOnTheGridNamedAfterTheirTemplates) {
  GameWorld w("V_,H_,0,TL_,X_Square,V_S,V_Nope,V,0_Square\n");
  LogCapture cap;
  w.BuildFirstLevel();
  auto elements = w.Elements();
  struct Want {
    const char* name;
    Vector3 position;
    float yaw;
  };
  const Want want[] = {{"3dElement_V", {-75, 0, 300}, 0},    {"3dElement_V", {-52.5f, 0, 292.5f}, 90},
                       {"CurveNull_BR", {-30, 0, 285}, 0},   {"3dElement_V", {0, 0, 300}, 0},
                       {"3dElement_V", {15, 0, 300}, 0},     {"3dElement_V", {30, 0, 300}, 0}};
  ASSERT_EQ(elements.size(), std::size(want));
  for (size_t i = 0; i < elements.size(); ++i) {
    EXPECT_EQ(elements[i]->name, want[i].name) << i;
    EXPECT_EQ(elements[i]->transform()->parent(), w.environment->transform());
    ExpectNear(elements[i]->transform()->position(), want[i].position);
    EXPECT_NEAR(elements[i]->transform()->eulerAngles().y, want[i].yaw, 1e-3f) << i;
  }
  // "S", a missing gate template and a bare code mount nothing; a non-element never looks at its gate.
  EXPECT_TRUE(SceneObject::FindAllWithTag("Portal").empty());
  EXPECT_TRUE(SceneObject::FindAllWithTag("PortalPoint").empty());
  EXPECT_TRUE(w.gc->Portals.empty());
  EXPECT_TRUE(cap.Contains("level 0, cell 6 \"V_Nope\": no gate template \"Portals/Nope\"; the element has no gate",
                           LogLevel::Error));
  EXPECT_TRUE(cap.Contains("level table line 1, cell 4 \"X_Square\": element code \"X\" is not an element code",
                           LogLevel::Warning));
  EXPECT_TRUE(cap.Contains("level table line 1, cell 7 \"V\": no \"_\"", LogLevel::Warning));
  // The table ends with a line feed: two levels, the last one empty.
  EXPECT_EQ(Vars::MaxLevel, 1);
  EXPECT_EQ(w.gc->maxlevelfromdefault, 1);
}

TEST(LevelBuild, AnEmptyLineBuildsNothingAndTheLateCallStillRuns) {
  GameWorld w("\nV_");
  w.BuildFirstLevel();
  EXPECT_TRUE(w.Elements().empty());
  EXPECT_TRUE(w.gc->Portals.empty());
  // The path is the start object's point alone, so the element list is the start object.
  ASSERT_EQ(w.gc->pathobj.size(), 1u);
  EXPECT_EQ(w.gc->pathobj[0].get(), w.startObj);
  EXPECT_FALSE(w.gc->LaneParent);
  EXPECT_EQ(w.gc->ghost(), nullptr);
  ASSERT_TRUE(w.gc->mainObj);
  EXPECT_EQ(w.gc->mainObj->name, "MainObject");
}

TEST(LevelBuild, GatesAreMountedOnPortalPointsAndOrderedAlongThePath) {
  GameWorld w(kColumn);
  w.BuildFirstLevel();
  GameController* gc = w.gc;

  ASSERT_EQ(gc->Portals.size(), 2u);
  auto elements = w.Elements();
  ASSERT_EQ(elements.size(), 5u);
  // Path order runs from the start at z = 305 down the column: start, rows 0..4.
  ASSERT_EQ(gc->pathobj.size(), 6u);
  EXPECT_EQ(gc->pathobj[0].get(), w.startObj);
  for (size_t i = 1; i < 6; ++i) ExpectNear(gc->pathobj[i]->transform()->position(), {0, 0, 300 - 15.0f * (i - 1)});

  for (size_t k = 0; k < 2; ++k) {
    SceneObject* part = gc->Portals[k].get();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->name, "Part");
    Transform* gateCopy = part->transform()->parent();
    Transform* carrier = gateCopy->parent();
    Transform* portalPoint = carrier->parent();
    EXPECT_EQ(gateCopy->sceneObject()->tag, "Portal");
    EXPECT_EQ(carrier->sceneObject()->name, "Carrier");
    EXPECT_EQ(portalPoint->sceneObject()->tag, "PortalPoint");
    // Gate k sits on the element of row 1 + 2k.
    EXPECT_EQ(portalPoint->parent()->sceneObject(), gc->pathobj[2 + 2 * k].get());
    ExpectNear(carrier->localPosition(), {0, 0, 0});
    PartElement* pe = part->GetBehaviour<PartElement>();
    EXPECT_EQ(pe->controller.get(), gc);
    EXPECT_NEAR(pe->myMass, 0.25f, 1e-5f);
    Rigidbody* rb = part->GetBehaviour<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic);
    // Turned so that the part's right points back toward the element before it.
    Vector3 toPrev = gc->pathobj[1 + 2 * k]->transform()->position() - part->transform()->position();
    EXPECT_GT(Vector3::Dot(part->transform()->right(), toPrev), 0) << k;
    EXPECT_NEAR(gateCopy->localAngles().y, 180, 1e-3f);
  }
  // The deletion list: the main object, then carrier and gate of each mounted gate.
  ASSERT_EQ(gc->fordelete.size(), 5u);
  EXPECT_EQ(gc->fordelete[0].get(), gc->mainObj.get());
  EXPECT_EQ(gc->fordelete[1]->name, "Carrier");
  EXPECT_EQ(gc->fordelete[2]->tag, "Portal");
}

TEST(LevelBuild, GatesAlreadyFacingTheBlockAreNotTurned) {
  GameWorld w(kColumn);
  // From below, the block travels toward +z: the unturned part's right (-z) already faces back.
  w.startObj->transform()->setPosition({0, 0, 225});
  w.BuildFirstLevel();
  ASSERT_EQ(w.gc->Portals.size(), 2u);
  for (auto& p : w.gc->Portals) EXPECT_NEAR(p->transform()->parent()->localAngles().y, 0, 1e-3f);
  // The nearer gate along the path comes first.
  EXPECT_LT(w.gc->Portals[0]->transform()->position().z, w.gc->Portals[1]->transform()->position().z);
  // Unturned copy: the lane stands at -0.78 turned by 180.
  Transform* lane = w.gc->LaneParent->transform();
  ExpectNear(lane->localPosition(), {0, 0, -0.78f});
  EXPECT_NEAR(lane->localAngles().y, 180, 1e-3f);
}

TEST(LevelBuild, LaneAndGhostStandAtTheNextGate) {
  GameWorld w(kColumn);
  w.BuildFirstLevel();
  GameController* gc = w.gc;
  Transform* gateCopy = gc->Portals[0]->transform()->parent();
  ASSERT_TRUE(gc->LaneParent);
  Transform* lane = gc->LaneParent->transform();
  EXPECT_EQ(lane->parent(), gateCopy->parent());
  // The copy was turned by 180: the lane stands at +0.78, unturned.
  ExpectNear(lane->localPosition(), {0, 0, 0.78f});
  ExpectNear(lane->localAngles(), {0, 0, 0});
  // Unscaled: the outline is the block's true section.
  ExpectNear(lane->localScale(), {1, 1, 1});
  // One lane only: the transient one of the build is gone.
  w.Step();
  int lanes = 0;
  for (auto& o : w.engine.scene().objects())
    if (o->alive() && o->name == "Lane") ++lanes;
  EXPECT_EQ(lanes, 1);

  SceneObject* ghost = gc->ghost();
  ASSERT_NE(ghost, nullptr);
  // The build's transient lane made Ghost000, the late call Ghost001.
  EXPECT_EQ(ghost->name, "Ghost001");
  EXPECT_EQ(gc->ghostCount(), 2);
  EXPECT_EQ(ghost->transform()->parent(), gateCopy);
  ExpectNear(ghost->transform()->localPosition(), {0, 0, 0});
  ExpectNear(ghost->transform()->localScale(), {0.95f, 0.95f, 0.95f});
  Quaternion want = Quaternion::Euler(-90, gc->mainObj->transform()->localAngles().y, 0);
  EXPECT_TRUE(ghost->transform()->localRotation() == want);
  MeshCollider* mc = ghost->GetBehaviour<MeshCollider>();
  ASSERT_NE(mc, nullptr);
  EXPECT_TRUE(mc->convex);
  EXPECT_TRUE(mc->isTrigger);
  ASSERT_TRUE(mc->commonMesh);
  EXPECT_EQ(mc->commonMesh->vertexCount(), 8);
  EXPECT_NE(ghost->GetBehaviour<DetectPassInAdvance>(), nullptr);

  // After the last gate no lane is rebuilt, but a ghost is still made under the lane's carrier.
  GameController::gate = 2;
  SceneObject* oldLane = gc->LaneParent.get();
  gc->CreateLaneParent();
  EXPECT_EQ(gc->LaneParent.get(), oldLane);
  EXPECT_EQ(gc->ghost()->name, "Ghost002");
}

TEST(LevelBuild, ANewBuildReplacesTheOldLevelEntirely) {
  GameWorld w(kColumn + "\n" + Line(11, {{0, "V_Square"}, {1, "V_"}}) + "\n");
  w.BuildFirstLevel();
  SceneObject* oldMain = w.gc->mainObj.get();
  Ref<SceneObject> oldGate = w.gc->fordelete[2];
  w.gc->PlayWithTap();
  EXPECT_EQ(Vars::currentLevel, 1);
  // The new block exists at once; the old level goes at the end of the frame.
  EXPECT_NE(w.gc->mainObj.get(), oldMain);
  w.BuildFirstLevel();
  EXPECT_FALSE(oldGate);
  EXPECT_EQ(w.Elements().size(), 2u);
  EXPECT_EQ(w.gc->Portals.size(), 1u);
  EXPECT_EQ(SceneObject::FindAllWithTag("Portal").size(), 2u);  // one gate copy and its wall
  EXPECT_EQ(SceneObject::FindAllWithTag("Sliceable").size(), 2u);  // block and back object
}

TEST(LevelBuild, ALevelNumberBeyondTheTableBuildsLevelZero) {
  GameWorld w(Line(11, {{3, "V_"}}) + "\n" + Line(11, {{4, "V_"}, {5, "V_"}}));
  Vars::currentLevel = 7;
  w.BuildFirstLevel();
  auto elements = w.Elements();
  ASSERT_EQ(elements.size(), 1u);
  ExpectNear(elements[0]->transform()->position(), {-30, 0, 300});
}

TEST(LevelBuild, TwoBuildsStartedInOneFrameLeaveOneLevel) {
  GameWorld w(kColumn);
  w.BuildFirstLevel();
  w.gc->ReadData();
  w.gc->ReadData();
  w.BuildFirstLevel();
  EXPECT_EQ(w.Elements().size(), 5u);
  EXPECT_EQ(w.gc->Portals.size(), 2u);
}

TEST(LevelBuild, AGateOnAnElementWithoutPortalPointIsReportedAndSkipped) {
  GameWorld w("TL_Square,V_Square");
  LogCapture cap;
  w.BuildFirstLevel();
  EXPECT_EQ(w.Elements().size(), 2u);
  EXPECT_EQ(w.gc->Portals.size(), 1u);
  EXPECT_TRUE(cap.Contains("CreatePortal: CurveNull_BR has no portal point; gate \"Square\" is not mounted", LogLevel::Error));
}

TEST(LevelBuild, ACarriageReturnEndingALineNamesNoGateAndTheElementStays) {
  GameWorld w("V_Square\r\nV_");
  LogCapture cap;
  w.BuildFirstLevel();
  EXPECT_EQ(w.Elements().size(), 1u);
  EXPECT_TRUE(w.gc->Portals.empty());
  EXPECT_TRUE(cap.Contains("level table line 1: ends with a carriage return", LogLevel::Warning));
  EXPECT_TRUE(cap.Contains("level 0, cell 0 \"V_Square\\r\": no gate template \"Portals/Square\\x0d\"", LogLevel::Error));
}

TEST(LevelTableFile, TheFileSourceIsReadFromTheDataFolder) {
  if (const char* env = std::getenv("CARVEMOOR_DATA_DIR"); env && *env)
    GTEST_SKIP() << "CARVEMOOR_DATA_DIR fixes the data folder; not writing a level table there";
  GameWorld w("V_");
  std::string data = w.resDir + "/data";
  std::filesystem::create_directories(data);
  Storage::SetDataPath(data);
  std::ofstream(data + "/LevelData.txt", std::ios::binary) << "V_,V_,V_\nV_,V_\n0";
  Vars::customdata = true;
  LogCapture cap;
  w.BuildFirstLevel();
  EXPECT_TRUE(cap.Contains(data + "/LevelData.txt"));
  EXPECT_EQ(Vars::MaxLevel, 2);
  EXPECT_EQ(w.gc->maxlevelfromdefault, 2);
  EXPECT_EQ(w.Elements().size(), 3u);

  // An editor that installs its reader shares its own table with the game.
  auto editorTable = std::make_shared<GameController::LevelTable>();
  (*editorTable)[0] = "V_";
  GameController::loadCustomData = [&] { return editorTable; };
  w.gc->ReadData();
  EXPECT_EQ(GameController::levels, editorTable);
  EXPECT_EQ(w.gc->maxlevelfromdefault, 0);

  // A missing file is reported and builds one empty level.
  GameController::loadCustomData = nullptr;
  std::filesystem::remove(data + "/LevelData.txt");
  cap.Clear();
  w.gc->ReadData();
  w.BuildFirstLevel();
  EXPECT_TRUE(cap.Contains("Level table file cannot be read", LogLevel::Error));
  EXPECT_TRUE(w.Elements().empty());
  Storage::ResetDataPath();
}

TEST(LevelTableFile, AMissingBuiltInTableBuildsOneEmptyLevel) {
  GameWorld w("V_");
  std::filesystem::remove(w.resDir + "/Editor/LevelPath.txt");
  LogCapture cap;
  w.BuildFirstLevel();
  EXPECT_TRUE(cap.Contains("Level table resource \"Editor/LevelPath\" is missing", LogLevel::Error));
  EXPECT_EQ(Vars::MaxLevel, 0);
  EXPECT_TRUE(w.Elements().empty());
  ASSERT_TRUE(w.gc->mainObj);
}

// Each level build reads the table again; an unchanged text is not parsed and checked again (a
// table of a million lines would cost its parse at every level), a changed one is.
TEST(LevelBuild, AnUnchangedTableIsCheckedOnceAcrossLevelBuilds) {
  GameWorld w("V_,V\nV_,V");
  LogCapture cap;
  w.BuildFirstLevel();
  const std::string problem = "level table line 2, cell 1";
  ASSERT_EQ(cap.Count(problem), 1);
  for (int level : {1, 0}) {
    Vars::currentLevel = level;
    w.gc->ReadData();
    w.StepSeconds(0.25f);
  }
  EXPECT_EQ(cap.Count(problem), 1);
  EXPECT_EQ(w.gc->CurrentLevelLine(), "V_,V");
  w.gc->ProcessGameDataFromString("V_\nV_,Q_");
  w.StepSeconds(0.25f);
  EXPECT_EQ(cap.Count("level table line 2, cell 1 \"Q_\""), 1);
  EXPECT_EQ(Vars::MaxLevel, 1);
}

// Templates are copied, the controller with them: a copy starts from the original's state and
// then goes its own way, as fields held by value would.
TEST(LevelBuild, ACopyOfTheControllerHasItsOwnGhostAndCounts) {
  GameWorld w(kColumn);
  w.BuildFirstLevel();
  GameController* gc = w.gc;
  ASSERT_NE(gc->ghost(), nullptr);
  const int made = gc->ghostCount();

  GameController copy(*gc);
  EXPECT_EQ(copy.ghost(), gc->ghost());
  EXPECT_EQ(copy.ghostCount(), made);

  gc->CreateDetectionObject();
  EXPECT_EQ(gc->ghostCount(), made + 1);
  EXPECT_EQ(copy.ghostCount(), made);
  EXPECT_NE(gc->ghost(), copy.ghost());
}
