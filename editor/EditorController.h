// EditorController: the level editor. A grid of cell buttons shows one level of the editor's own
// level table; the panel's controls step from level to level (appending empty levels at the end),
// write the whole table to the level table file, copy the file to the clipboard, set the
// mover's speed, undo and redo cell changes, and play the level on the grid at once.
//
// When the game plays the file, the game controller takes this editor's table itself (the hook
// GameController::loadCustomData), so a save changes the table the game plays in place.
//
// The controller decides what happens when; plain classes behind it do the pieces: GridCells (the
// cells as a level line), EditHistory (undo and redo per level), LevelFile (the file and its
// backups), ProblemMarks (the level check on the grid), StatusLine (the message line) and PlayTest
// (the game's side of PLAY).
//
// Saving never loses work: the file is replaced atomically and its last five contents are kept
// as "LevelData.txt.bak" (the newest), ".bak2" ... ".bak5"; a table never read from the file
// first takes in the file's levels; a file that exists but cannot be read is never written over.
// Leaving a level whose grid differs from the table (another level, the close button, Escape,
// the table-source toggle) first asks: save, discard or stay. Each level keeps its undo history
// for the session, and a discard is one more step that undo takes back.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/GridCells.h"
#include "editor/LevelFile.h"
#include "editor/ProblemMarks.h"
#include "editor/StatusLine.h"
#include "game/LevelChecker.h"
#include "game/LevelTable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/math/math.h"

namespace cm {

class ElementControll;
class InputField;
class Sprite;
class Text;
class Toggle;

class EditorController : public SingleInstance<EditorController> {
 public:
  using LevelTable = cm::LevelTable;

  static inline EditorController*& editorcontroll = Slot();
  /// The level table file: the data folder + "/LevelData.txt"; "" until set-up.
  static inline std::string persistentFileName;
  /// Row number -> the cell buttons of that grid row, in child order.
  static inline GridCells::Rows editorBtn;
  /// The editor's level table; the game shares it while it plays the file.
  static inline std::shared_ptr<LevelTable> levels = std::make_shared<LevelTable>();
  /// Open the panel at start (the --editor flag); kept across ResetStatics.
  static inline bool startOpen = false;
  /// The level PLAY started (-1: none); the game's menus leave it to the designer.
  static inline int playTestLevel = -1;
  /// The cell the palette edits.
  static constexpr Color kSelectedCell = Color::FromBytes(255, 214, 90, 230);
  /// Saves keep this many earlier files: .bak, .bak2 ... .bak5.
  static constexpr int kBackups = LevelFile::kBackups;
  static void ResetStatics();

  std::vector<Ref<SceneObject>> grid;  ///< the grid rows, tagged "EditorGrid"
  Ref<ElementControll> ec;             ///< the palette
  Ref<InputField> lvl;                 ///< the level number being edited
  Ref<InputField> speedinput;          ///< the movement speed
  std::string CustomData;              ///< the file's text as last read (or written)
  Ref<Text> message;                   ///< the panel's message line
  Ref<Toggle> fileToggle;              ///< the table-source toggle, turned on by PLAY
  /// "BACK TO EDITOR" buttons on the game's collision panel and result screen, shown after PLAY.
  std::vector<Ref<SceneObject>> backButtons;
  Ref<InputField> pasteInput;          ///< takes a level code
  Ref<Text> pasteHint;                 ///< "PASTE CODE" while the field is empty
  Ref<Text> unsavedMark;               ///< "UNSAVED" beside the level number while the grid differs
  Ref<SceneObject> question;           ///< the save / discard / stay question, over the panel
  Ref<Text> questionText;
  Ref<SceneObject> problemMark;        ///< template: laid over a cell the level check names
  std::vector<std::string> gateNames;  ///< the gate templates, for the level check

  void Setup() override;
  void Start() override;
  void FrameTick() override;
  void OnDestroy() override;

  void Init();
  void SaveBtnData();
  /// Writes the table with the grid's line as the current level; false when nothing was written.
  bool SaveMap(const std::string& fileName = "");
  void LoadCustomData();
  void CopyData();
  /// COPY LEVEL: the shown level's code on the clipboard.
  void CopyLevelCode();
  /// PASTE: a level code's level onto the grid (undoable); a bad code changes nothing.
  bool PasteLevelCode(const std::string& text);
  void LvlPlus();
  void LvlMinus();
  void InputLvl();
  /// Empties every cell except those whose button name contains "Start" (undoable).
  void ClearAllBtns();
  void ChangeSpeed();
  void OpenOptionPanel();
  void CloseOptionPanel();
  void ButtonsColoring(const std::string& LevelData = "");
  void SetBtnForCLevel(int cLevel);
  /// Saves, switches the game to the file and starts the current level at once.
  void PlayLevel();
  /// After a play-test, failed or finished: the level rebuilt and the editor open on it.
  void BackToEditor();
  void Undo();
  void Redo();
  /// The close button and Escape: asks first when the grid has unsaved changes.
  void RequestClose();
  /// Runs `then` at once when the grid holds no unsaved changes; otherwise asks first, and runs
  /// it after a save that worked or a discard (not after stay). `what` ends the question.
  void AskBeforeLeaving(const std::string& what, std::function<void()> then);
  void AnswerSave();
  void AnswerDiscard();
  void AnswerStay();
  bool asking() const;
  /// Called before every cell change: remembers the grid for undo, forgets redo.
  void RecordCellChange();

  /// The grid as a level line (cells beyond the grid of the shown line kept at its end).
  std::string GridLine() const;
  /// The grid's line as the level check reads it: a gate without an element is "0_" + gate.
  std::string CheckLine() const;
  /// Checks the level on the grid, marks the cells at fault; the marks then follow every change.
  std::vector<LevelChecker::Problem> CheckShownLevel();
  /// "2 problems, first row 15 column 6 (cell 159): ...".
  static std::string ProblemSummary(const std::vector<LevelChecker::Problem>& problems);
  /// A cell's text: "0" without an element, else code + "_" + gate text.
  static std::string CellText(SceneObject* cell);
  /// The table as file text: lines in table order, joined by line feeds.
  static std::string TableText(const LevelTable& table);
  /// The picture of an element code: the texture "Editor/" + code, the sprite named after the code.
  static std::shared_ptr<Sprite> ElementSprite(const std::string& code);
  /// Number of cells on the grid.
  int CellCount() const;
  /// The cell button at `index` (row-major), or null.
  SceneObject* Cell(int index) const;
  /// The level the grid shows (-1: none yet); grid changes not yet saved.
  int shownLevel() const { return shownLevel_; }
  /// The grid differs from the level's line in the table.
  bool unsavedChanges() const;
  /// The status line's last message in full (the line itself may show it shortened).
  const std::string& said() const { return status_.said(); }
  size_t undoDepth() const { return history_.undoDepth(); }
  size_t redoDepth() const { return history_.redoDepth(); }

 private:
  /// Reads the file into a fresh table; false (table untouched) when it exists but cannot be read.
  bool ReadFile(std::shared_ptr<LevelTable>& table, std::string& text);
  /// The input's whole number in [lo, hi]; otherwise says why on the panel and gives nothing.
  std::optional<int> WholeNumber(InputField* input, const std::string& what, int lo, int hi);
  void Say(const std::string& text, bool problem = false);
  /// Shows the level number as a designer counts: from 1.
  void ShowLevelNumber(int n);
  /// The typed level number (from 1) as the table's level (from 0).
  std::optional<int> TypedLevel();
  /// Selected and hovered cells.
  void TintCells();
  void RebuildGameFromText();

  void ShowLine(int cLevel);
  void StepLevel(int step);

  GridCells cells_{editorBtn, ec};
  EditHistory history_;
  ProblemMarks marks_;
  StatusLine status_;
  bool initDone_ = false;
  bool tableFromFile_ = false;
  bool unreadableFile_ = false;
  int shownLevel_ = -1;
  std::string shownLine_;          ///< the grid's line as last shown or saved
  std::function<void()> pending_;  ///< what the question holds back
};

}  // namespace cm
