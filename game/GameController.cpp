// GameController's engine calls, level table reading, level build and lifecycle.
#include "game/GameController.h"

#include <algorithm>
#include <cstdio>

#include "game/ControllerCalls.h"
#include "game/Progress.h"
#include "game/Vars.h"
#include "motion/DebugLines.h"
#include "motion/LookAt.h"
#include "motion/MainObjMovement.h"
#include "motion/MotionHooks.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Storage.h"
#include "platform/core/Time.h"
#include "platform/widgets/Text.h"

namespace cm {

using namespace controller;

// ---------------------------------------------------------------------------------------------
// Engine calls

void GameController::ResetStatics() {
  maxScore = 300;
  precision = 0.8f;
  mainObjMass = 0.3f;
  gate = 0;
  totalScore = 0;
  levels = std::make_shared<LevelTable>();
  loadCustomData = nullptr;
  GameHooks::Reset();
}

void GameController::Setup() {
  MotionHooks::startObj = [] { return gc ? gc->startObj.get() : nullptr; };
  MotionHooks::EndLevel = [] {
    if (gc) gc->EndLevel();
  };
  MotionHooks::controllerObject = [] { return gc ? gc->sceneObject() : nullptr; };
  if (dissolve) dissolve->SetFloat("_Amount", 1);
  GameHooks::Call(GameHooks::StartAppEvents);
}

void GameController::Start() {
  ReadData();
  // A kept level beyond the table (a shorter table than the one it was reached on): the build
  // takes level 0, and so does the map.
  if (!Progress::file.empty() && Vars::currentLevel > maxlevelfromdefault) {
    Log::Warning("progress: level " + std::to_string(Vars::currentLevel + 1) + " is beyond the level table; level 1");
    Vars::currentLevel = 0;
  }
  ShowInfoText(false);
  GameHooks::Call(GameHooks::StartAttribution);
}

void GameController::FrameTick() {
  // The tutorial pause: the first press hides the hint, its release ends the pause.
  if (tutorialActive) {
    if (Input::ButtonReleased(0)) StopTutorial();
    if (tutorialActive && Input::ButtonPressed(0)) Show(GameHooks::Part::Tutorial, false);
  }

  if (dissolve) {
    if (Input::KeyPressed(Key::KeypadPlus))
      dissolve->SetFloat("_Amount", std::min(dissolve->GetFloat("_Amount") + 0.1f, 1.0f));
    if (Input::KeyPressed(Key::KeypadMinus))
      dissolve->SetFloat("_Amount", std::max(dissolve->GetFloat("_Amount") - 0.1f, 0.0f));
  }

  if (drawDebugLines && DebugLines::enabled && static_cast<int>(Portals.size()) >= gate + 2) {
    for (auto& p : Portals) {
      if (!p || !p->transform()->parent()) continue;
      Transform* parent = p->transform()->parent();
      Vector3 from = parent->position() + Vector3(0, 1, 0);
      DebugLines::DrawLine(from, from + parent->forward() * 5.0f, Color::green());
    }
  }

  if (Input::KeyReleased(Key::Q))
    Log::Info("ElPoints GC: " + std::to_string(SceneObject::FindAllWithTag("ElPoints").size()));

  if (showweight) {
    t += Time::deltaTime();
    tempweight += (levelweight - tempweight) * Scalar::Clamp01(Time::deltaTime());
    SetWeightText(tempweight);
    if (t > 1) {
      t = 0;
      tempweight = levelweight;
      SetWeightText(levelweight);
      showweight = false;
    }
  }
}

void GameController::SetWeightText(float volume) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Weight: %.2f", static_cast<double>(volume * 1000.0f));
  if (InfoText) InfoText->text = buf;
}

void GameController::ShowInfoText(bool on) {
  if (InfoText) SetShown(InfoText->sceneObject(), on);
}


// ---------------------------------------------------------------------------------------------
// Level table

void GameController::ReadData() {
  if (!Vars::customdata) {
    std::optional<std::string> text = Resources::LoadText("Editor/LevelPath");
    if (!text) Log::Error("Level table resource \"Editor/LevelPath\" is missing; building one empty level");
    ProcessGameDataFromString(text.value_or(""));
    return;
  }
  if (loadCustomData) {
    levels = loadCustomData();
    if (!levels) levels = ParseLevelTable("");
    for (auto& [level, line] : *levels)
      for (const std::string& p : CheckLevelLine(level, line)) Log::Warning(p);
  } else {
    std::string path = Storage::persistentDataPath() + "/LevelData.txt";
    Log::Info(path);
    std::string error;
    std::optional<std::string> text = Storage::ReadAllText(path, &error);
    if (!text) Log::Error("Level table file cannot be read (" + error + "); building one empty level");
    TakeTable(text.value_or(""));
    Vars::MaxLevel = static_cast<int>(levels->size()) - 1;
  }
  maxlevelfromdefault = static_cast<int>(levels->size()) - 1;
  StartRoutine(Create3DEnvironment());
}

void GameController::ProcessGameDataFromString(const std::string& mapText) {
  TakeTable(mapText);
  maxlevelfromdefault = Vars::MaxLevel = static_cast<int>(levels->size()) - 1;
  gate = 0;
  StartRoutine(Create3DEnvironment());
}

void GameController::TakeTable(const std::string& text) {
  // Every level build reads the table again; the same text (the built-in table, a file nobody
  // changed) is parsed and checked only the first time, so a table of a million lines costs
  // its parse once rather than at every level.
  if (!parsedTable_ || text != parsedText_) {
    parsedTable_ = ParseLevelTable(text);
    parsedText_ = text;
    for (auto& [level, line] : *parsedTable_)
      for (const std::string& p : CheckLevelLine(level, line)) Log::Warning(p);
  }
  levels = parsedTable_;
}

int GameController::LevelToBuild() const {
  int level = Vars::currentLevel;
  if (level > maxlevelfromdefault) level = 0;
  if (!levels || !levels->count(level)) {
    Log::Error("Level " + std::to_string(level) + " is not in the level table; building level 0");
    level = 0;
  }
  return level;
}

std::string GameController::CurrentLevelLine() const {
  int level = LevelToBuild();
  auto it = levels ? levels->find(level) : LevelTable::iterator();
  if (!levels || it == levels->end()) return "";
  return it->second;
}

// ---------------------------------------------------------------------------------------------
// Level build

Routine GameController::Create3DEnvironment() {
  int build = ++buildGeneration_;
  lvlobj = 0;
  StartGameOld();
  for (SceneObject* e : SceneObject::FindAllWithTag("3DEL")) SceneObject::Destroy(e);
  co_await EndOfFrame{};
  if (build != buildGeneration_) co_return;  // a newer build has taken over

  pathobj.clear();
  int level = LevelToBuild();
  std::string line = CurrentLevelLine();
  std::vector<std::string> cells = LevelTable::Cells(line);
  Portals.clear();
  TemplateStore& templates = Engine::current().templates();
  for (size_t i = 0; i < cells.size(); ++i) {
    std::optional<LevelCell> cell = ReadCell(static_cast<int>(i), cells[i]);
    if (!cell) continue;
    std::string at = "level " + std::to_string(level) + ", cell " + std::to_string(i) + " " + LevelTable::Quote(cells[i]);
    SceneObject* tmpl = templates.Load("3dEl/" + cell->templateName);
    if (!tmpl) {
      Log::Error(at + ": no element template \"3dEl/" + cell->templateName + "\"; nothing is placed");
      continue;
    }
    SceneObject* e = SceneObject::CopyTemplate(tmpl, environment ? environment->transform() : nullptr);
    e->transform()->setRotation(Quaternion::Euler(0, cell->yaw, 0));
    e->transform()->setPosition(cell->position);
    e->name = cell->templateName;
    if (!cell->gateText.empty()) {
      if (cell->gateText != "S" && !templates.Load("Portals/" + cell->gateText))
        Log::Error(at + ": no gate template \"Portals/" + cell->gateText + "\"; the element has no gate");
      else
        CreatePortal(e, cell->gateText);
    }
    pathobj.push_back(e);
  }
  if (!LaneParent) CreateLaneParent();
  environmentcreated = true;
  StartRoutine(cLateCall(build));
}

Routine GameController::cLateCall() { return cLateCall(buildGeneration_); }

Routine GameController::cLateCall(int build) {
  co_await WaitSeconds{0.1f};
  if (build != buildGeneration_) co_return;
  if (MainObjMovement::mom) MainObjMovement::mom->PopulateList();
  co_await EndOfFrame{};
  if (build != buildGeneration_) co_return;
  SortPortals();
  RotatePortals();
  CreateLaneParent();
  // A level started at once (StartGame, ContinueGame, a play-test) is running: its gate strip,
  // not the level map with its side buttons.
  if (MainObjMovement::mom && MainObjMovement::mom->startmove())
    GameHooks::Call(GameHooks::ShowGates);
  else
    GameHooks::Call(GameHooks::ShowLevel);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GameController::StartGameOld() {
  scores.clear();
  gate = 0;
  levelEnded_ = false;
  if (Time::timeScale() == 0) Time::setTimeScale(1);
  for (auto& o : fordelete)
    if (o) SceneObject::Destroy(o.get());
  ShowInfoText(false);
  fordelete.clear();
  MakeNewMainObject();
  fordelete.push_back(mainObj);
}

void GameController::PlaceMoverAtStart() {
  if (mover && MainObjMovement::mom) mover->transform()->setPosition(MainObjMovement::mom->startPoz);
  if (LookAt::lat) LookAt::lat->StartTarget();
  if (mover) mover->transform()->setRotation(Quaternion::identity());
}

void GameController::DestroySliceables() {
  for (SceneObject* o : SceneObject::FindAllWithTag("Sliceable")) SceneObject::Destroy(o);
}

void GameController::JustPlay() {
  GameHooks::Call(GameHooks::ShowGates);
  Show(GameHooks::Part::InGame, true);
  Show(GameHooks::Part::Final, false);
  totalScore = 0;
  PlaceMoverAtStart();
  SetStartMove(true);
  SetMoverSpeed(Vars::movementSpeed);
  if (Vars::currentLevel == 0) StartRoutine(TutorialC());
}

void GameController::PlayWithTap(bool sameLevel) {
  ResetAnimator();
  Vars::currentLevel = Vars::currentLevel + 1;
  GameHooks::Call(GameHooks::SetBacgourndColor);
  Show(GameHooks::Part::StartButton, true);
  Show(GameHooks::Part::InGame, true);
  Show(GameHooks::Part::Collision, false);
  Show(GameHooks::Part::Final, false);
  // A restart rebuilds the level it restarts, the last one of the table too.
  if (Vars::currentLevel == Vars::MaxLevel && !sameLevel) Vars::currentLevel = 0;
  scores.clear();
  gate = 0;
  totalScore = 0;
  DestroySliceables();
  ReadData();
  PlaceMoverAtStart();
  SetStartMove(false);
  SetMoverSpeed(Vars::movementSpeed);
  Progress::Save();  // the level reached and the diamonds the result screen added
}

void GameController::StartGame() {
  Log::Info("StartGame");
  Show(GameHooks::Part::InGame, true);
  Show(GameHooks::Part::Final, false);
  totalScore = 0;
  DestroySliceables();
  ReadData();
  PlaceMoverAtStart();
  SetStartMove(true);
  SetMoverSpeed(Vars::movementSpeed);
}

void GameController::ContinueGame() {
  Vars::currentLevel = Vars::currentLevel + 1;
  if (Vars::currentLevel == Vars::MaxLevel) Vars::currentLevel = 0;
  Progress::Save();
  StartGame();
}

void GameController::ResetAnimator() {
  if (Animator* a = AnimatorOf(mainObjParent)) {
    a->SetBool("Final", false);
    a->ResetTrigger("End");
    a->ResetTrigger("Collect");
    a->ResetTrigger("Crown");
  }
}

Routine GameController::TutorialC() {
  co_await WaitSeconds{0.01f};
  SetStartMove(false);
  Show(GameHooks::Part::Tutorial, true);
  tutorialActive = true;
}

void GameController::StopTutorial() {
  LogAppEvent("Tutorial Complete");
  tutorialActive = false;
  SetStartMove(true);
  Show(GameHooks::Part::Tutorial, false);
}

void GameController::EventReached(SceneObject* obj) {
  if (obj) SceneObject::Destroy(obj);
  // Once a plus pickup has replaced the level's first block, the current block is measured.
  SceneObject* measured = !fordelete.empty() && fordelete.front() ? fordelete.front().get() : mainObj.get();
  levelweight = Volume(CurrentMesh(measured));
  tempweight = 0;
  // Every gate's carrier may give the cue in the same frame: one line for the display's start.
  if (!showweight) {
    char line[64];
    std::snprintf(line, sizeof line, "Weight: %.2f (weight display)", static_cast<double>(levelweight * 1000.0f));
    Log::Info(line);
  }
  showweight = true;
  ShowInfoText(true);
}

void GameController::EndLevel() {
  // The path can run out just after the last gate's pass, which ends the level 1.5 s later again.
  if (levelEnded_) {
    Log::Warning("EndLevel: the level has already ended");
    return;
  }
  levelEnded_ = true;
  Show(GameHooks::Part::MainCamera, false);
  SetShown(final3dObject, true);
  MakeDropObject();
  SetStartMove(false);
  SetMoverSpeed(0);
  float finalScore = CalculateFinalScore();
  const bool perfect = !scores.empty() && scores.size() == Portals.size() &&
                       std::all_of(scores.begin(), scores.end(), [](float s) { return s == 300; });
  Progress::Record(Vars::currentLevel, perfect ? Progress::Result::Perfect : Progress::Result::Finished);
  Progress::LevelLeft();
  Progress::Save();
  GameHooks::Call(GameHooks::ShowFinalScore, finalScore);
  if (Vars::currentLevel >= Vars::MaxLevel) {
    Log::Info("GAME OVER - " + std::to_string(Vars::MaxLevel));
    Vars::currentLevel = 0;
  }
}

}  // namespace cm
