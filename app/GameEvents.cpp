/*
 * Turns the game's current state into named events by comparing it with a snapshot kept from the
 * previous poll. An event is reported when its condition becomes true, not while it stays true.
 * Something that starts and ends between two polls goes unseen, so Poll is meant to run once a
 * frame. Events found in the same poll come in the fixed order of the checks.
 */
#include "app/GameEvents.h"

#include <algorithm>

#include "game/GameController.h"
#include "motion/MainObjMovement.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "ui/FinalSceneLogic.h"
#include "ui/UIController.h"
#include "ui/UImsgsAnimation.h"

namespace cm {

namespace {
bool Up(const SceneObject* o) { return o && o->isShownInTree(); }

// A copy of the crown picture on its way to the gate strip: an active object of its name under
// the interface that is not the picture itself.
bool CrownFlying(const SceneObject* o, const SceneObject* picture) {
  // A hidden object ends the search of its whole branch.
  if (!o || !picture || !o->isShownInTree()) return false;
  // The picture itself doesn't match, but its children are still searched.
  if (o != picture && o->name == picture->name) return true;
  for (Transform* c : o->transform()->children())
    if (CrownFlying(c->sceneObject(), picture)) return true;
  return false;
}
}  // namespace

const std::vector<std::string>& GameEvents::names() {
  static const std::vector<std::string> n{"menu", "play", "tutorial", "cut", "pass", "perfect", "crown", "crash", "result", "continue"};
  return n;
}

// The match is exact, including case.
bool GameEvents::Known(const std::string& name) {
  return std::find(names().begin(), names().end(), name) != names().end();
}

std::vector<std::string> GameEvents::Poll() {
  UIController* ui = UIController::uic;
  // Without this behaviour, "perfect" and "crown" simply stay false.
  UImsgsAnimation* msgs = ui ? ui->GetBehaviour<UImsgsAnimation>() : nullptr;
  // The menu as the player sees it: the splash gone.
  const bool menu = ui && Up(ui->btn_start.get()) && !Up(ui->panelLoading.get());
  const bool play = MainObjMovement::mom && MainObjMovement::mom->startmove();
  const bool tutorial = GameController::gc && GameController::gc->tutorialActive;
  const bool perfect = msgs && Up(msgs->goPerfectCut.get());
  const bool crash = ui && Up(ui->panelCollision.get());
  const bool crown = msgs && CrownFlying(ui->sceneObject(), msgs->goCrownImg.get());
  const bool result = ui && ui->fsl && Up(ui->fsl->PanelFinal.get());
  const bool offered = ui && Up(ui->btn_continue.get());
  const int gate = GameController::gate;
  const float mass = GameController::mainObjMass;

  std::vector<std::string> began;
  if (menu && !menu_) began.push_back("menu");
  // The first poll has nothing to compare with, so a run already under way only fills the
  // snapshot.
  if (!first_) {
    if (play && !play_) began.push_back("play");
    if (tutorial && !tutorial_) began.push_back("tutorial");
    // Each cut stores the kept piece's volume anew.
    if (play && mass != mass_) began.push_back("cut");
    // Going from gate 2 to 4 between polls gives one "pass"; a drop back to 0 gives none.
    if (gate > gate_) began.push_back("pass");
    if (perfect && !perfect_) began.push_back("perfect");
    if (crown && !crown_) began.push_back("crown");
    if (crash && !crash_) began.push_back("crash");
    if (result && !result_) began.push_back("result");
    if (offered && !offered_) began.push_back("continue");
  }
  first_ = false;
  menu_ = menu;
  play_ = play;
  tutorial_ = tutorial;
  perfect_ = perfect;
  crown_ = crown;
  crash_ = crash;
  offered_ = offered;
  result_ = result;
  gate_ = gate;
  // Stored even when not playing, so a mass change outside a run isn't reported as a cut once play
  // begins.
  mass_ = mass;
  return began;
}

}  // namespace cm
