// ResultScreen: the level's end, built in code: the title, the diamond total where the in-game
// counter stands, the bonus on a card with the meter that picks its multiplier, CONTINUE, and the
// doubling video with its offer. FinalSceneLogic runs it; the cut messages show the bonus's
// title and the offer.
#pragma once

#include "content/UiKit.h"

namespace cm {

class FinalSceneLogic;
class UImsgsAnimation;

class ResultScreen {
 public:
  struct Handles {
    FinalSceneLogic* result = nullptr;
    Button* continueButton = nullptr;
  };

  /// Builds the screen under `root`, hidden until the level ends; `messages` shows its notes.
  static Handles Build(const UiKit& u, LayoutRect* root, UImsgsAnimation* messages);
};

}  // namespace cm
