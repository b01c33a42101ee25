// GameScene: the game's scene and every template the game code copies, built in code.
//
// Build() registers the templates in the engine's template store (ElementTemplates,
// GateTemplates, BlockTemplates, the interface's icons and messages) and creates the scene
// objects with their behaviours and the values the behaviours expect to find set on them: the
// game controller, the mover with the block's parent, the cameras, the layer-9 swipe surface,
// the swipe line and the slice dispatch (SwipeObject), the interface with its panels and buttons
// (InterfaceLayout), the sound table (SoundTable) and the background gradient. The engine's next frame runs the starts: the game
// controller reads the level table and builds level 0.
//
// Frames (see LEVEL-GEOMETRY.md): the mover faces along the travel (+z); the block's parent sits
// kBlockHeight above it; the gate copy's origin is the hole's centre at the same height, its +z
// along the travel once the gates are turned; holes are drawn in its x-y plane.
#pragma once

#include <string>
#include <vector>

#include "content/MenuPanels.h"
#include "platform/core/Engine.h"
#include "platform/math/math.h"

namespace cm {

class Camera;
class GameController;
class UIController;
class FinalSceneLogic;
class SceneObject;
class Transform;
class Button;
class PassMark;
class SettingsPanel;
class LayoutRect;
struct SceneMaterials;

class GameScene {
 public:
  /// What the autopilot, the tests and the tools need to reach.
  struct Handles {
    GameController* game = nullptr;
    UIController* ui = nullptr;
    FinalSceneLogic* result = nullptr;
    Camera* mainCamera = nullptr;
    Camera* uiCamera = nullptr;
    SceneObject* mover = nullptr;
    Transform* mainObjParent = nullptr;
    SceneObject* swipeSurface = nullptr;
    SceneObject* slicePlane = nullptr;
    Button* startButton = nullptr;
    Button* restartButton = nullptr;
    Button* continueButton = nullptr;
    SceneObject* tutorialPanel = nullptr;
    MenuPanels::Handles menu;          ///< the gear and its settings, the shop, the gift
    LayoutRect* editorSlot = nullptr;  ///< in the settings: where the editor's button goes
    SettingsPanel* settings = nullptr;
  };

  /// The block's scale: the ghost's 0.95 under a gate of scale 1, so the ghost has the block's size.
  static constexpr float kBlockScale = 0.95f;
  /// Depth of the hole prisms: the block's depth (1 in its mesh) over its scale squared.
  static constexpr float kHoleDepth = 1.0f / (kBlockScale * kBlockScale);
  /// Wall around a hole, in the gate copy's frame (the hole's centre is the origin).
  static constexpr float kWallHalfWidth = 1.6f;
  static constexpr float kWallTop = 1.5f;
  static constexpr float kWallThickness = 0.2f;
  /// The gate part's trigger lies this far beyond the wall, along the travel (centre, length).
  static constexpr float kPassTriggerCentre = 1.5f;
  static constexpr float kPassTriggerLength = 1.0f;
  /// The block's anchor on its mesh's x axis (+x points back along the travel, toward the camera).
  static constexpr float kBackAnchor = 0.52f;
  /// The layer-9 swipe surface, along the block parent's z: through the block's centre. The
  /// dispatch carries each hit along the camera's sight line to the block's face toward the
  /// camera, so where the surface lies does not move the cut.
  static constexpr float kSwipeSurfaceOffset = 0.0f;
  /// Side of the square swipe surface, world units.
  static constexpr float kSwipeSurfaceSize = 12.0f;
  /// The pass and fail signs: centre height above the hole's centre, distance in front of the
  /// wall toward the coming block, side of the square plate (world units), symbol colours.
  static constexpr float kSignHeight = 1.08f;
  static constexpr float kSignOffset = 0.25f;
  static constexpr float kSignSize = 0.7f;
  static constexpr Color kSignPassColour{0.1f, 0.7f, 0.2f, 1.0f};
  static constexpr Color kSignFailColour{0.9f, 0.1f, 0.1f, 1.0f};
  /// Main camera, relative to the mover: high and far enough back, with a narrow view, that in a
  /// portrait screen the block sits in the lower middle under the finger (its centre about 30 %
  /// up) and the next gate stands in the upper middle large enough to read its hole. Its near
  /// plane stays above the walls' top (kBlockHeight + kWallTop), and within the swipe ray's reach
  /// of the swipe surface.
  static constexpr Vector3 kCameraOffset{0, 2.62f, -6.0f};
  static constexpr float kCameraPitch = 12.06f;
  static constexpr float kCameraFieldOfView = 32.0f;
  /// At the last gate the camera follows the block through the crowns: how far it rises, and how
  /// far short of the block's end point it stops.
  static constexpr float kCameraEndRise = 0.8f;
  static constexpr float kCameraEndTrail = 9.0f;
  /// The block's end animation: how far and how fast it runs on beyond the last gate.
  static constexpr float kEndRun = 32.0f;
  static constexpr float kEndSeconds = 1.3f;
  /// The weight display starts this long after a gate carrier is made: the level stands by then
  /// (its late call runs at 0.1 s).
  static constexpr float kWeightCueSeconds = 0.5f;

  /// Builds templates and scene into `engine` (which must be current). Call once per engine.
  static Handles Build(Engine& engine);

  /// The main camera under `mover` (or at the root for none), with its fall-off animator disabled.
  static Camera* BuildMainCamera(Transform* mover);
  /// The orthographic camera that draws the interface layer (the swipe line) over the scene.
  static Camera* BuildInterfaceCamera();
  /// The pass sign shown at each gate: a good and a bad picture.
  static PassMark* BuildPassMark(const SceneMaterials& m);

  /// Names of the gate templates ("Portals/" + name), easiest first.
  static std::vector<std::string> GateNames();
};

}  // namespace cm
