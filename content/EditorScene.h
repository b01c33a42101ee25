// EditorScene: the level editor's panel, built in code over the running level.
//
// Its own canvas above the game's interface holds the editor panel (EditorController and
// GridButtons on it): a bar of level controls, speed and the table-source toggle at the top, the
// grid of 21 rows of 11 cell buttons (rows tagged "EditorGrid", row 0 at the top: the row the
// level build places furthest along +z, as the camera looks), the file and undo buttons at the
// bottom, and the palette (ElementControll) over the top bar. The cells are translucent, so the
// level the game rebuilds shows behind them. The "Editor/" + code pictures of the ten element
// codes and the empty cell are drawn here and registered as texture resources; the palette's
// gate entries show each gate's hole.
//
// A "LEVEL EDITOR" button in the settings (behind the level map's gear) opens the panel.
#pragma once

#include <string>
#include <vector>

#include "content/GameScene.h"
#include "game/LevelChecker.h"
#include "platform/core/Engine.h"

namespace cm {

class Button;
class EditorController;
class ElementControll;
class InputField;
class SceneObject;
class Text;
class Toggle;

class EditorScene {
 public:
  static constexpr int kRows = LevelChecker::kRows;
  static constexpr int kColumns = LevelChecker::kColumns;
  /// The cell the level build's path starts on.
  static constexpr int kStartCell = LevelChecker::kStartCell;

  struct Handles {
    EditorController* editor = nullptr;
    ElementControll* palette = nullptr;
    Button* editButton = nullptr;  ///< in the settings panel
    /// "BACK TO EDITOR" on the collision panel and on the result screen.
    Button* backFromCollision = nullptr;
    Button* backFromResult = nullptr;
    Button* saveButton = nullptr;
    Button* copyButton = nullptr;
    Button* copyCodeButton = nullptr;  ///< COPY LEVEL: the level code on the clipboard
    InputField* pasteInput = nullptr;  ///< PASTE: takes a level code
    Button* clearAllButton = nullptr;
    Button* undoButton = nullptr;
    Button* redoButton = nullptr;
    Button* playButton = nullptr;
    Button* closeButton = nullptr;
    Button* plusButton = nullptr;
    Button* minusButton = nullptr;
    Button* clearCellButton = nullptr;
    Button* okButton = nullptr;
    InputField* levelInput = nullptr;
    InputField* speedInput = nullptr;
    Toggle* fileToggle = nullptr;
    Text* message = nullptr;
    Text* unsavedMark = nullptr;
    /// The unsaved-changes question and its answers.
    SceneObject* question = nullptr;
    Button* questionSave = nullptr;
    Button* questionDiscard = nullptr;
    Button* questionStay = nullptr;
    /// Palette entries: element code or gate name -> its button.
    std::vector<std::pair<std::string, Button*>> elementEntries, gateEntries;
  };

  /// The ten element codes, in palette order.
  static const std::vector<std::string>& ElementCodes();
  /// Registers the "Editor/" textures (the ten codes and "0").
  static void RegisterPictures();
  /// Builds the editor into `engine` beside the game `game` built by GameScene::Build (without a
  /// start button there is no way in from the level map). `rows` is the grid's height.
  static Handles Build(Engine& engine, const GameScene::Handles& game, int rows = kRows);
};

}  // namespace cm
