#include "game/WeightDisplay.h"

#include <cstdio>

#include "game/ControllerCalls.h"
#include "game/GameController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/widgets/Text.h"

namespace cm {

using namespace controller;

void WeightDisplay::FrameTick(GameController& game) {
  if (!showweight) return;
  t += Time::deltaTime();
  tempweight += (game.levelweight - tempweight) * Scalar::Clamp01(Time::deltaTime());
  SetText(game, tempweight);
  if (t > 1) {
    t = 0;
    tempweight = game.levelweight;
    SetText(game, game.levelweight);
    showweight = false;
  }
}

void WeightDisplay::SetText(const GameController& game, float volume) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Weight: %.2f", static_cast<double>(volume * 1000.0f));
  if (game.InfoText) game.InfoText->text = buf;
}

void WeightDisplay::Show(const GameController& game, bool on) {
  if (game.InfoText) SetShown(game.InfoText->sceneObject(), on);
}

void WeightDisplay::EventReached(GameController& game, SceneObject* obj) {
  if (obj) SceneObject::Destroy(obj);
  // Once a plus pickup has replaced the level's first block, the current block is measured.
  const auto& fordelete = game.fordelete;
  SceneObject* measured = !fordelete.empty() && fordelete.front() ? fordelete.front().get() : game.mainObj.get();
  game.levelweight = Volume(CurrentMesh(measured));
  tempweight = 0;
  // Every gate's carrier may give the cue in the same frame: one line for the display's start.
  if (!showweight) {
    char line[64];
    std::snprintf(line, sizeof line, "Weight: %.2f (weight display)", static_cast<double>(game.levelweight * 1000.0f));
    Log::Info(line);
  }
  showweight = true;
  Show(game, true);
}

}  // namespace cm
