// GameController's engine calls, and its operations handed to the pieces that do the work.
#include "game/GameController.h"

#include <algorithm>

#include "game/ControllerCalls.h"
#include "game/GatesAndGhost.h"
#include "game/LevelBuild.h"
#include "game/LevelRun.h"
#include "game/MainObjectAndLane.h"
#include "game/Progress.h"
#include "game/RunRewards.h"
#include "game/WeightDisplay.h"
#include "game/Vars.h"
#include "motion/DebugLines.h"
#include "motion/MotionHooks.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"

namespace cm {

GameController::GameController() = default;
GameController::GameController(const GameController&) = default;
GameController::~GameController() = default;

// ---------------------------------------------------------------------------------------------
// Engine calls

void GameController::ResetStatics() {
  // These numbers repeat the initialisers in the header. Change both together, or a reset game
  // starts with other values than a fresh launch.
  maxScore = 300;
  precision = 0.8f;
  mainObjMass = 0.3f;
  gate = 0;
  totalScore = 0;
  // A new table replaces the old one instead of clearing it: the pointer may be shared with the
  // editor, whose own table would be emptied too.
  levels = std::make_shared<LevelTable>();
  loadCustomData = nullptr;
  // From here until a gate sign is installed again, CallShowSign throws; the other hooks just do
  // nothing.
  GameHooks::Reset();
}

void GameController::Setup() {
  // The three hooks capture nothing and look up gc at each call, so they may outlive this
  // controller: with gc null the two getters return null and EndLevel does nothing.
  MotionHooks::startObj = [] { return gc ? gc->startObj.get() : nullptr; };
  MotionHooks::EndLevel = [] {
    if (gc) gc->EndLevel();
  };
  MotionHooks::controllerObject = [] { return gc ? gc->sceneObject() : nullptr; };
  // 1 is the upper end of the range that the keypad keys in FrameTick clamp to.
  if (dissolve) dissolve->SetFloat("_Amount", 1);
  GameHooks::Call(GameHooks::StartAppEvents);
}

void GameController::Start() {
  // Must come first: the check below compares the kept level with the table read here.
  ReadData();
  // A kept level beyond the table (a shorter table than the one it was reached on): the build
  // takes level 0, and so does the map.
  if (!Progress::file.empty() && Vars::currentLevel > maxlevelfromdefault) {
    // Levels count from 0 in code and from 1 in the log. With maxlevelfromdefault 9, a kept level
    // 10 is logged as level 11 and becomes 0, while level 9 stays. Without a progress file
    // currentLevel is left alone.
    Log::Warning("progress: level " + std::to_string(Vars::currentLevel + 1) + " is beyond the level table; level 1");
    Vars::currentLevel = 0;
  }
  WeightDisplay::Show(*this, false);
  GameHooks::Call(GameHooks::StartAttribution);
}

void GameController::FrameTick() {
  run_->TutorialTick(*this);

  if (dissolve) {
    // Each press moves the amount by 0.1 and clamps it to 0..1, so 0.95 goes to 1 rather than
    // 1.05, and with minus 0.05 goes to 0.
    if (Input::KeyPressed(Key::KeypadPlus))
      dissolve->SetFloat("_Amount", std::min(dissolve->GetFloat("_Amount") + 0.1f, 1.0f));
    if (Input::KeyPressed(Key::KeypadMinus))
      dissolve->SetFloat("_Amount", std::max(dissolve->GetFloat("_Amount") - 0.1f, 0.0f));
  }

  // Needs at least one more gate after the next one. With five gates the lines are drawn while
  // gate is 0 to 3; at 4 the test is 5 >= 6 and they stop. The size is cast so that the comparison
  // stays signed.
  if (drawDebugLines && DebugLines::enabled && static_cast<int>(Portals.size()) >= gate + 2) {
    for (auto& p : Portals) {
      // An entry may be an empty reference or have no parent; both must be ruled out before the
      // parent's position is read.
      if (!p || !p->transform()->parent()) continue;
      Transform* parent = p->transform()->parent();
      // The line starts 1 above the parent's position and runs along its forward direction, for
      // every gate in the list, passed ones included.
      Vector3 from = parent->position() + Vector3(0, 1, 0);
      DebugLines::DrawLine(from, from + parent->forward() * 5.0f, Color::green());
    }
  }

  // Reacts to the release, so holding the key does not repeat the search through the scene.
  if (Input::KeyReleased(Key::Q))
    Log::Info("ElPoints GC: " + std::to_string(SceneObject::FindAllWithTag("ElPoints").size()));

  weight_->FrameTick(*this);
}

// ---------------------------------------------------------------------------------------------
// Level table and level build

void GameController::ReadData() { build_->ReadData(*this); }
void GameController::ProcessGameDataFromString(const std::string& mapText) {
  build_->ProcessGameDataFromString(*this, mapText);
}
int GameController::LevelToBuild() const { return build_->LevelToBuild(*this); }
std::string GameController::CurrentLevelLine() const { return build_->CurrentLevelLine(*this); }
Routine GameController::Create3DEnvironment() { return build_->Create3DEnvironment(*this); }
// Takes the build number at the moment of the call, not when the routine later resumes. That ties
// the late call to the present build, and a newer build makes it stale.
Routine GameController::cLateCall() { return cLateCall(build_->generation()); }
Routine GameController::cLateCall(int build) { return build_->LateCall(*this, build); }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GameController::StartGameOld() { run_->StartGameOld(*this); }
void GameController::JustPlay() { run_->JustPlay(*this); }
void GameController::PlayWithTap(bool sameLevel) { run_->PlayWithTap(*this, sameLevel); }
void GameController::StartGame() { run_->StartGame(*this); }
void GameController::ContinueGame() { run_->ContinueGame(*this); }
void GameController::EndLevel() { run_->EndLevel(*this); }
void GameController::ResetAnimator() { run_->ResetAnimator(*this); }
Routine GameController::TutorialC() { return run_->TutorialC(*this); }
void GameController::StopTutorial() { run_->StopTutorial(*this); }
void GameController::EventReached(SceneObject* obj) { weight_->EventReached(*this, obj); }

// ---------------------------------------------------------------------------------------------
// Main object and lane

void GameController::MakeNewMainObject() { block_->MakeNewMainObject(*this); }
// The by-value pointer keeps the mesh alive until the lane call returns. An empty one becomes a
// null mesh, which means the main object's current mesh is used.
void GameController::CreateLaneParent(std::shared_ptr<Mesh> mesh) { CreateLaneParent(mesh.get()); }
void GameController::CreateLaneParent(const Mesh* mesh) { block_->CreateLaneParent(*this, mesh); }
void GameController::MakeDropObject() { block_->MakeDropObject(*this); }
void GameController::ShowBlockLook(SceneObject* holder) { MainObjectAndLane::ShowBlockLook(*this, holder); }

// ---------------------------------------------------------------------------------------------
// Gates

void GameController::CreatePortal(SceneObject* go, const std::string& type) { gates_->CreatePortal(*this, go, type); }
void GameController::SortPortals() { gates_->SortPortals(*this); }
void GameController::RotatePortals() { gates_->RotatePortals(*this); }
void GameController::CreateDetectionObject() { gates_->CreateDetectionObject(*this); }
// Handled by the run, not by the gates piece, because a wall touch fails the run.
void GameController::DetectedCollision() { run_->DetectedCollision(*this); }
// Starts the routine on this controller and returns without waiting for it to finish, so callers
// must not rely on its later steps being done.
void GameController::PassSucess(float score) { StartRoutine(PassSucessC(score)); }
Routine GameController::PassSucessC(float score) { return run_->PassSucessC(*this, score); }

// ---------------------------------------------------------------------------------------------
// Scoring and rewards

void GameController::GrowMainObject(float, int pIndex, bool isCrown) { rewards_->GrowMainObject(*this, pIndex, isCrown); }
// A static call that gets only the controller, so the result cannot depend on the pickup and crown
// state kept in rewards_.
float GameController::CalculateFinalScore() { return RunRewards::CalculateFinalScore(*this); }
void GameController::TestGlow() { rewards_->TestGlow(*this); }
void GameController::CreatePlusSign(float pScore) { rewards_->CreatePlusSign(*this, pScore); }
void GameController::RewardVideoEnd(const std::string& adName) { RunRewards::RewardVideoEnd(adName); }
Routine GameController::CreateRewards() { return rewards_->CreateRewards(*this); }
Routine GameController::GrowMainObjectC() { return rewards_->GrowMainObjectC(*this); }
Routine GameController::GrowWithCrown(int pIndex) { return rewards_->GrowWithCrown(*this, pIndex); }
Routine GameController::BoxGlowGold(Renderer* renderer) { return rewards_->BoxGlowGold(renderer); }


// ---------------------------------------------------------------------------------------------
// Read-only views

bool GameController::showweightOn() const { return weight_->running(); }
float GameController::tempweightNow() const { return weight_->shown(); }
int GameController::crownsCollected() const { return rewards_->crownsCollected(); }
int GameController::crownsPlaced() const { return rewards_->crownsPlaced(); }
SceneObject* GameController::ghost() const { return gates_->ghost(); }
int GameController::ghostCount() const { return gates_->ghostCount(); }
SceneObject* GameController::dropObject() const { return block_->dropObject(); }
// Also static: the order comes from outside gates_, and a copied controller does not carry an
// order of its own.
std::vector<Transform*> GameController::PathOrder() const { return GatesAndGhost::PathOrder(); }

}  // namespace cm
