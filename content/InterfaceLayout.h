// InterfaceLayout: the game's interface built in code, the same for the game and the tests.
//
// Build() registers the icon and message templates ("UI/LevelIcon", "UI/GateIcon",
// "UI/Message") and lays out the canvas: the interface root (UIController, GradientControll,
// UImsgsAnimation) with the messages, the in-game panel (gate strip, level map, the next gate's
// card, info text), the diamonds, the start and side buttons, the collision, tutorial, loading and
// pause panels and the result screen (ResultScreen), each panel and piece by a function of its
// own. The root is enabled last, so every behaviour finds its values set when it is set up.
#pragma once

#include "content/MenuPanels.h"
#include "platform/core/TemplateStore.h"
#include "platform/math/math.h"

namespace cm {

class Button;
class Camera;
class FinalSceneLogic;
class GameController;
class GradientControll;
class Image;
class SceneObject;
class UIController;
class UImsgsAnimation;

class InterfaceLayout {
 public:
  /// The cut notices (PERFECT!, GOOD CUT, BAD CUT): letter size, rim width in reference pixels
  /// and the rim's colour.
  static constexpr int kNoticeSize = 120;
  static constexpr float kNoticeRim = 5.0f;
  static constexpr Color kNoticeRimColour = Color::FromBytes(31, 36, 64);
  struct Handles {
    UIController* ui = nullptr;
    GradientControll* gradient = nullptr;
    UImsgsAnimation* messages = nullptr;
    FinalSceneLogic* result = nullptr;
    Button* startButton = nullptr;
    Button* restartButton = nullptr;
    Button* continueButton = nullptr;
    SceneObject* tutorialPanel = nullptr;
    SceneObject* pausePanel = nullptr;  ///< the "tap to resume" canvas
    MenuPanels::Handles menu;           ///< settings, shop and gift
  };

  /// The full-screen gradient behind everything: its own canvas, drawn first.
  static Image* Background();

  /// Builds the interface. `mainCamera` is the camera the interface reads, `background` the
  /// gradient's image, `game` gets the in-game info text.
  static Handles Build(TemplateStore& t, Camera* mainCamera, Image* background, GameController* game);
};

}  // namespace cm
