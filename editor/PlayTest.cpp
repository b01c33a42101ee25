/*
 * Moves the game between the editor and a test run of one level. Start hides what is in the way
 * and starts the game, and Return puts the scene back and rebuilds the level. The UI controller
 * may be absent, but the game controller must exist for both. Levels count from 0 here and from 1
 * in the log.
 */
#include "editor/PlayTest.h"

#include <string>

#include "game/GameController.h"
#include "game/Vars.h"
#include "platform/core/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "ui/UIController.h"

namespace cm {

void PlayTest::Start(int level, const std::vector<Ref<SceneObject>>& backButtons) {
  if (UIController* uic = UIController::uic) {
    if (uic->btn_start) uic->btn_start->SetShown(false);
    if (uic->panelCollision) uic->panelCollision->SetShown(false);
  }
  ShowBackButtons(backButtons, true);
  GameController* gc = GameController::gc;
  gc->StartGame();
  // The report runs as a routine on the game controller, so Start returns without waiting for it.
  gc->StartRoutine(Report(level));
}

void PlayTest::Return(int level, const std::vector<Ref<SceneObject>>& backButtons) {
  ShowBackButtons(backButtons, false);
  GameController* gc = GameController::gc;
  // As the result screen's continue leaves the end of a level: the block and the camera back.
  if (gc->final3dObject) gc->final3dObject->SetShown(false);
  if (gc->mainObj) gc->mainObj->SetShown(true);
  if (UIController* uic = UIController::uic; uic && uic->mainCamera) {
    uic->mainCamera->sceneObject()->SetShown(true);
    // The animator goes off before the position is set, as a running one could move the camera
    // again.
    if (Animator* anim = uic->mainCamera->GetBehaviour<Animator>()) anim->setEnabled(false);
    uic->mainCamera->transform()->setPosition(uic->mainCamOldPosition);
  }
  // One below the level to come back to, 3 for level 4, and set before PlayWithTap is called.
  Vars::currentLevel = level - 1;
  gc->PlayWithTap(true);
  Log::Info("editor: back from the play-test of level " + std::to_string(level + 1));
}

void PlayTest::ShowBackButtons(const std::vector<Ref<SceneObject>>& backButtons, bool shown) {
  for (const Ref<SceneObject>& b : backButtons)
    if (b) b->SetShown(shown);
}

Routine PlayTest::Report(int level) {
  co_await WaitSeconds{0.3f};
  GameController* gc = GameController::gc;
  // Looked up after the wait, as the controller may be gone by then.
  if (!gc) co_return;
  Log::Info("play-test level " + std::to_string(level + 1) + ": " + std::to_string(SceneObject::FindAllWithTag("3DEL").size()) +
            " elements, " + std::to_string(gc->Portals.size()) + " gates");
}

}  // namespace cm
