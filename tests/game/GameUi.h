// GameUi: the interface the game controller calls into, for a GameWorld, built by the game's own
// content functions: the interface (InterfaceLayout) with its panels, icon and message templates
// and result screen, the gate sign, the sound table and the main camera with its animator. Build
// it right after the GameWorld, before the first frame.
#pragma once

#include <string>

#include "content/GameScene.h"
#include "content/InterfaceLayout.h"
#include "content/SceneMaterials.h"
#include "content/SoundTable.h"
#include "GameWorld.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/render/Camera.h"
#include "ui/FinalSceneLogic.h"
#include "ui/GradientControll.h"
#include "ui/PassMark.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"
#include "ui/UImsgsAnimation.h"

namespace cm::test {

class GameUi {
 public:
  UIController* ui = nullptr;
  UImsgsAnimation* msgs = nullptr;
  GradientControll* grad = nullptr;
  FinalSceneLogic* fsl = nullptr;
  Camera* camera = nullptr;
  Animator* cameraAnimator = nullptr;
  AudioPlayer* source = nullptr;
  PassMark* passMark = nullptr;

  explicit GameUi(GameWorld& w) {
    UIController::uic = nullptr;
    SoundController::sc = nullptr;
    camera = GameScene::BuildMainCamera(nullptr);
    cameraAnimator = camera->sceneObject()->GetBehaviour<Animator>();
    source = SoundTable::Build()->audio.get();
    const InterfaceLayout::Handles h =
        InterfaceLayout::Build(w.engine.templates(), camera, InterfaceLayout::Background(), w.gc);
    ui = h.ui;
    msgs = h.messages;
    grad = h.gradient;
    fsl = h.result;
    passMark = GameScene::BuildPassMark(SceneMaterials::Make());
    w.gc->passMark = passMark;
  }
  ~GameUi() {
    UIController::uic = nullptr;
    SoundController::sc = nullptr;
    PassMark::goodS = nullptr;
    PassMark::badS = nullptr;
    PassMark::lineMatS = nullptr;
  }

  /// The name of the last clip played.
  std::string LastSound() const { return source->lastPlayed() ? source->lastPlayed()->name() : ""; }
};

}  // namespace cm::test
