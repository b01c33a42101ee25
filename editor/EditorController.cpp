/*
 * Runs the level editor's panel: cell edits, stepping between levels, saving, level codes and
 * play-tests. The static table `levels` holds the level lines, `cells_` shows one of them, and
 * `shownLine_` keeps that line as last shown or saved, so comparing it with the grid tells whether
 * there are unsaved changes. `Vars::currentLevel` is the level a save writes to, while
 * `shownLevel_` is the one the grid came from; the two can differ. Stepping and closing pass
 * through AskBeforeLeaving, which holds the action in `pending_` until the question is answered.
 * Init has to run before the cells or the file path are used.
 */
#include "editor/EditorController.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "editor/ClipboardExtension.h"
#include "editor/ElementControll.h"
#include "editor/PlayTest.h"
#include "game/GameController.h"
#include "game/LevelCode.h"
#include "game/LevelTable.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Storage.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"

namespace cm {

void EditorController::ResetStatics() {
  editorcontroll = nullptr;
  persistentFileName.clear();
  editorBtn.clear();
  // A new table object rather than a cleared one, so whoever still shares the old table keeps its
  // contents.
  levels = std::make_shared<LevelTable>();
  playTestLevel = -1;
}

void EditorController::Setup() {
  if (speedinput) speedinput->text = std::to_string(static_cast<int>(Vars::movementSpeed));
  // The game reads the file through the editor, and so shares the editor's table.
  GameController::loadCustomData = [] {
    // LoadCustomData puts a new object into `levels`, so the pointer is returned only after the
    // call; taken earlier, it would hand the game the old table.
    if (editorcontroll) editorcontroll->LoadCustomData();
    return levels;
  };
}

void EditorController::Start() {
  Init();
  if (!startOpen)
    CloseOptionPanel();
  else
    OpenOptionPanel();
}

void EditorController::OnDestroy() {
  // Only the registered instance clears the slot and the hook; another one going away leaves the
  // active editor connected.
  if (editorcontroll == this) {
    editorcontroll = nullptr;
    GameController::loadCustomData = nullptr;
  }
}

void EditorController::FrameTick() {
  // Escape steps back one layer at a time, and never reaches the game's own Escape (quit).
  if (Input::KeyPressed(Key::Escape)) {
    Input::ConsumeKeyDown(Key::Escape);
    if (asking())
      AnswerStay();
    else if (ec && ec->sceneObject()->isShown())
      ec->fok();
    else
      RequestClose();
  }
  bool ctrl = Input::KeyHeld(Key::LeftControl) || Input::KeyHeld(Key::RightControl);
  // The shortcuts rest while the question is open, because its held-back action belongs to the
  // grid as it was when the question was asked.
  if (ctrl && !asking()) {
    if (Input::KeyPressed(Key::Z)) Undo();
    if (Input::KeyPressed(Key::Y)) Redo();
    if (Input::KeyPressed(Key::S)) SaveBtnData();
  }
  if (unsavedMark) unsavedMark->text = unsavedChanges() ? "UNSAVED" : "";
  TintCells();
  if (pasteHint && pasteInput) pasteHint->setEnabled(pasteInput->text.empty() && !pasteInput->isFocused());
  // Once checked, the marks follow the designer's fixes at once.
  if (marks_.Stale(cells_)) {
    std::vector<LevelChecker::Problem> problems = CheckShownLevel();
    status_.Show(message.get(), problems.empty() ? "no problems left" : ProblemSummary(problems));
  }
}

void EditorController::Init() {
  // Several entry points call Init because their order is not fixed. A second pass would append
  // the same rows to `grid` again and double the cell count.
  if (initDone_) return;
  initDone_ = true;
  persistentFileName = Storage::persistentDataPath() + "/LevelData.txt";
  for (SceneObject* row : SceneObject::FindAllWithTag("EditorGrid")) grid.emplace_back(row);
  editorBtn.clear();
  for (size_t r = 0; r < grid.size(); ++r) {
    std::vector<Ref<SceneObject>>& cells = editorBtn[static_cast<int>(r)];
    for (Transform* c : grid[r]->transform()->children()) cells.emplace_back(c->sceneObject());
  }
  cells_.RememberColours();
}

void EditorController::TintCells() {
  // The cell being edited stands out; on a desktop the one under the mouse lightens.
  SceneObject* selected = ec && ec->sceneObject()->isShown() ? ec->activeElement.get() : nullptr;
  const Vector2 mouse(Input::pointerPosition().x, Input::pointerPosition().y);
  // With the question open the third argument is false, which turns off the lightening under the
  // mouse.
  cells_.Tint(selected, mouse, !asking(), kSelectedCell);
}

int EditorController::CellCount() const { return cells_.Count(); }

SceneObject* EditorController::Cell(int index) const { return cells_.Cell(index); }

// ---------------------------------------------------------------------------------------------
// Cells and the grid

std::shared_ptr<Sprite> EditorController::ElementSprite(const std::string& code) { return GridCells::ElementSprite(code); }

std::string EditorController::CellText(SceneObject* cell) { return GridCells::Text(cell); }

std::string EditorController::GridLine() const { return cells_.Line(); }

std::string EditorController::TableText(const LevelTable& table) { return table.Write(); }

void EditorController::ClearAllBtns() {
  // The snapshot has to be taken before the cells are emptied, or undo would bring back the empty
  // grid.
  RecordCellChange();
  cells_.Empty(true);
}

void EditorController::SetBtnForCLevel(int cLevel) {
  // Whatever drops the grid's unsaved changes (a discard, the game showing another level), they
  // stay one undo away on their level.
  if (unsavedChanges()) {
    Log::Info("editor: unsaved changes on level " + std::to_string(shownLevel_ + 1) + " put aside; UNDO there brings them back");
    history_.Record(cells_.Snapshot());
  }
  // This comes after the record above, so that the snapshot lands on the old level's stacks.
  // Showing the same level again skips the switch and keeps its history in hand.
  if (cLevel != shownLevel_) history_.Switch(shownLevel_, cLevel);
  marks_.Clear(cells_);
  ShowLine(cLevel);
  // Read back from the cells, not copied from the table, so that unsavedChanges compares two lines
  // written by the same code and a freshly shown level counts as unchanged.
  shownLine_ = GridLine();
}

void EditorController::ShowLine(int cLevel) {
  // Every cell, "Start" ones too: the grid must show exactly the level's line, or a save would
  // write another level's start cell into this one.
  cells_.Empty(false);
  // Cells beyond the grid are kept apart and written at the end of the line; left in place, the
  // previous level's surplus would be saved into this one.
  cells_.ClearTail();
  shownLevel_ = cLevel;
  auto it = levels->find(cLevel);
  // A level without a line in the table stays an empty grid, already marked as the level shown.
  if (it == levels->end()) return;
  cells_.Fill(cLevel, it->second);
}

// ---------------------------------------------------------------------------------------------
// The level check

std::string EditorController::CheckLine() const { return cells_.CheckLine(); }

std::vector<LevelChecker::Problem> EditorController::CheckShownLevel() {
  return marks_.Check(cells_, shownLevel_, gateNames, problemMark.get());
}

std::string EditorController::ProblemSummary(const std::vector<LevelChecker::Problem>& problems) {
  return ProblemMarks::Summary(problems);
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

void EditorController::RecordCellChange() { history_.Record(cells_.Snapshot()); }

// Compares content, not a changed flag: setting a cell back to its old value makes the level count
// as saved again. Before any level is shown the answer is false.
bool EditorController::unsavedChanges() const { return shownLevel_ >= 0 && GridLine() != shownLine_; }

void EditorController::Undo() {
  if (history_.undoDepth() == 0) return;
  // Restore leaves `shownLine_` alone, so undoing past a save marks the level unsaved again.
  if (std::optional<GridCells::State> state = history_.Undo(cells_.Snapshot())) cells_.Restore(*state);
}

void EditorController::Redo() {
  if (history_.redoDepth() == 0) return;
  if (std::optional<GridCells::State> state = history_.Redo(cells_.Snapshot())) cells_.Restore(*state);
}

// ---------------------------------------------------------------------------------------------
// The file

bool EditorController::ReadFile(std::shared_ptr<LevelTable>& table, std::string& text) {
  Init();
  Log::Info(persistentFileName);
  // Each read judges the file afresh, so a later read that works lifts the ban on saving.
  unreadableFile_ = false;
  LevelFile::Contents file = LevelFile::Read(persistentFileName);
  if (!file.exists) {
    Log::Info("editor: no level file at " + persistentFileName + " yet; starting with one empty level");
    text.clear();
    table = GameController::ParseLevelTable("");
    return true;
  }
  if (!file.text) {
    // The flag outlives this call: SaveMap checks it and refuses to write while it is set.
    unreadableFile_ = true;
    Say("the level file cannot be read (" + file.error + "); it will not be written over", true);
    return false;
  }
  text = *file.text;
  table = GameController::ParseLevelTable(text);
  return true;
}

void EditorController::LoadCustomData() {
  std::shared_ptr<LevelTable> table;
  std::string text;
  if (!ReadFile(table, text)) table = GameController::ParseLevelTable("");
  CustomData = text;
  levels = table;
  tableFromFile_ = true;
  // Levels count from 0, so a table of 3 lines has 2 as its last level.
  Vars::MaxLevel = static_cast<int>(levels->size()) - 1;
  ShowLevelNumber(Vars::currentLevel);
  // The game rereads the file at every level start: edits not yet saved on the level shown stay.
  if (unsavedChanges() && shownLevel_ == Vars::currentLevel) {
    Log::Info("editor: unsaved changes on level " + std::to_string(shownLevel_ + 1) + " kept on the grid");
    return;
  }
  // Unsaved changes on a different level are not lost here: SetBtnForCLevel records them in that
  // level's history first.
  SetBtnForCLevel(Vars::currentLevel);
}

bool EditorController::SaveMap(const std::string& /*fileName*/) {
  Init();
  if (!tableFromFile_) {
    // The game played the built-in table: take in the file's levels, so one save never wipes
    // the others.
    std::shared_ptr<LevelTable> fileTable;
    std::string text;
    if (!ReadFile(fileTable, text)) return false;
    // Without a file, ReadFile returns a starter table with one empty level, which is not worth
    // merging.
    if (Storage::Exists(persistentFileName)) {
      // emplace keeps an existing entry, so the editor's own levels win. With levels 0 and 1 in
      // the table and 0, 1 and 2 in the file, only level 2 is taken in.
      for (auto& [level, line] : *fileTable) levels->emplace(level, line);
      Log::Info("editor: took in the " + std::to_string(fileTable->size()) + " levels of " + persistentFileName +
                " before saving");
    }
    CustomData = text;
    tableFromFile_ = true;
  } else if (unreadableFile_) {
    Say("not saved: the level file could not be read, so it is not written over", true);
    return false;
  }
  (*levels)[Vars::currentLevel] = GridLine();
  std::string text = TableText(*levels);
  if (std::optional<std::string> problem = LevelFile::Save(persistentFileName, text)) {
    Say("not saved: " + *problem, true);
    return false;
  }
  // RebuildGameFromText feeds this text to the game, so it has to match what was just written.
  CustomData = text;
  // The grid now is that level's: its history goes with it.
  if (shownLevel_ != Vars::currentLevel) history_.Switch(shownLevel_, Vars::currentLevel);
  shownLevel_ = Vars::currentLevel;
  shownLine_ = GridLine();
  Log::Info("save path: " + persistentFileName);
  // Named as the file reads it back: its line's place in the table.
  const int asRead = static_cast<int>(std::distance(levels->begin(), levels->find(Vars::currentLevel)));
  // The file holds lines without numbers, so gaps close on reading. If the table has levels 0, 1
  // and 5, the line of level 5 is third and comes back as level 2, reported as "level 3 of 3".
  if (asRead != Vars::currentLevel) {
    levels = GameController::ParseLevelTable(text);
    // Parsing made a new table object, so a game that plays the file must be given the new
    // pointer, or later saves would change a table it no longer shares.
    if (Vars::customdata && GameController::gc) GameController::levels = levels;
    // The grid stays the same level under its new number: its history stays at hand.
    Vars::currentLevel = shownLevel_ = asRead;
    SetBtnForCLevel(asRead);
    ShowLevelNumber(asRead);
  }
  Vars::MaxLevel = std::max(Vars::MaxLevel, static_cast<int>(levels->size()) - 1);
  std::string said = "saved as level " + std::to_string(asRead + 1) + " of " + std::to_string(levels->size());
  // The check runs after any SetBtnForCLevel above, because that call clears the problem marks.
  std::vector<LevelChecker::Problem> problems = CheckShownLevel();
  Say(said + (problems.empty() ? "; no problems" : "; " + ProblemSummary(problems)), !problems.empty());
  return true;
}

void EditorController::SaveBtnData() { SaveMap(persistentFileName); }

void EditorController::CopyLevelCode() {
  // Encodes the grid, not the table's line, so unsaved edits are part of the code.
  LevelCode::Result code = LevelCode::Encode(GridLine());
  if (!code.value) {
    Say("no code: " + code.error, true);
    return;
  }
  ClipboardExtension::CopyToClipboard(*code.value);
  Log::Info("editor: level code " + *code.value);
  Say("copied the code of level " + std::to_string(shownLevel_ + 1) + " (" + std::to_string(code.value->size()) +
      " characters)");
}

bool EditorController::PasteLevelCode(const std::string& text) {
  LevelCode::Result line = LevelCode::Decode(text);
  if (!line.value) {
    Say(line.error + "; nothing changed", true);
    return false;
  }
  const size_t cells = LevelTable::Cells(*line.value).size();
  if (static_cast<int>(cells) > CellCount()) {
    Say("the code's level has " + std::to_string(cells) + " cells, more than the grid holds; nothing changed", true);
    return false;
  }
  // Recorded only once the code has been decoded and its cell count fits, so a refused paste adds
  // no undo step and leaves redo intact.
  RecordCellChange();
  cells_.Empty(false);
  cells_.Fill(shownLevel_, *line.value);
  Say("level " + std::to_string(shownLevel_ + 1) + " now holds the pasted level (not saved yet; UNDO takes it back)");
  return true;
}

void EditorController::CopyData() {
  Init();
  if (!Storage::Exists(persistentFileName)) {
    Say("nothing copied: there is no level file at " + persistentFileName + " yet", true);
    return;
  }
  std::string error;
  // Copies the file as it is on disk, so levels or edits not yet saved are not in it.
  std::optional<std::string> text = Storage::ReadAllText(persistentFileName, &error);
  if (!text) {
    Say("nothing copied: " + error, true);
    return;
  }
  ClipboardExtension::CopyToClipboard(*text);
  Say("copied the level file (" + std::to_string(text->size()) + " characters)");
}

// ---------------------------------------------------------------------------------------------
// Level number and speed

void EditorController::Say(const std::string& text, bool problem) { status_.Say(message.get(), text, problem); }

void EditorController::ShowLevelNumber(int n) {
  if (lvl) lvl->text = std::to_string(n + 1);
}

std::optional<int> EditorController::TypedLevel() {
  std::optional<int> n = WholeNumber(lvl.get(), "level", 1, 1 << 20);
  if (!n) {
    // A refused number goes back to the level it would have replaced.
    ShowLevelNumber(Vars::currentLevel);
    return std::nullopt;
  }
  return *n - 1;
}

std::optional<int> EditorController::WholeNumber(InputField* input, const std::string& what, int lo, int hi) {
  std::string text = input ? input->text : "";
  int n = 0;
  // from_chars stops at the first character it cannot use, so the end pointer must reach the end
  // of the text: "12a" is refused, as are " 3" and "+3". A number too big for int sets `err`, and
  // a null input counts as empty text.
  auto [p, err] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || err != std::errc() || p != text.data() + text.size()) {
    Say(what + " \"" + text + "\" is not a whole number; nothing changed", true);
    return std::nullopt;
  }
  if (n < lo || n > hi) {
    Say(what + " " + text + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) +
            "); nothing changed",
        true);
    return std::nullopt;
  }
  return n;
}

void EditorController::RebuildGameFromText() {
  // `CustomData` is the text last read or written, so unsaved grid changes do not reach the game
  // this way.
  if (Vars::customdata && GameController::gc) GameController::gc->ProcessGameDataFromString(CustomData);
}

void EditorController::LvlPlus() {
  // Checked before asking, so that a bad number is refused without raising the question.
  if (!TypedLevel()) return;
  AskBeforeLeaving("before the next level", [this] { StepLevel(+1); });
}

void EditorController::LvlMinus() {
  std::optional<int> n = TypedLevel();
  if (!n || *n == 0 || Vars::currentLevel <= 0) return;
  AskBeforeLeaving("before the previous level", [this] { StepLevel(-1); });
}

void EditorController::StepLevel(int step) {
  // Read again when the step really runs, since a save made from the question may have renumbered
  // the level and rewritten the field.
  std::optional<int> n = TypedLevel();
  if (!n) return;
  if (step < 0) {
    if (*n == 0 || Vars::currentLevel <= 0) return;
    // The step counts from `currentLevel`; the typed number only serves to refuse bad input and to
    // recognise the first and last level.
    Vars::currentLevel = Vars::currentLevel - 1;
    ShowLevelNumber(Vars::currentLevel);
    SetBtnForCLevel(Vars::currentLevel);
    RebuildGameFromText();
    return;
  }
  Log::Info("MaxLVL: " + std::to_string(Vars::MaxLevel));
  // Stepping on from the last level appends one: with MaxLevel 4 the field reads "5", and level 5
  // is added and shown as "6". Its empty line goes into the table; the file gets it at the next
  // save.
  if (*n == Vars::MaxLevel) {
    Vars::MaxLevel = *n + 1;
    ShowLevelNumber(Vars::MaxLevel);
    Vars::currentLevel = Vars::MaxLevel;
    std::string line = cells_.EmptyLine();
    Log::Info(line);
    (*levels)[Vars::MaxLevel] = line;
  } else {
    Vars::currentLevel = Vars::currentLevel + 1;
    ShowLevelNumber(Vars::currentLevel);
  }
  RebuildGameFromText();
  SetBtnForCLevel(Vars::currentLevel);
}

void EditorController::InputLvl() {
  std::optional<int> n = TypedLevel();
  if (!n) {
    ShowLevelNumber(Vars::currentLevel);
    return;
  }
  if (*n > Vars::MaxLevel) {
    ShowLevelNumber(Vars::MaxLevel);
    n = Vars::MaxLevel;
  }
  // Only the save target moves; the grid is not reloaded. With level 2 on the grid, typing 4 and
  // saving copies level 2's cells into level 4.
  Vars::currentLevel = *n;
  if (*n != shownLevel_)
    Say("level " + std::to_string(*n + 1) + " chosen; the grid still shows level " + std::to_string(shownLevel_ + 1) +
        " (SAVE writes it as level " + std::to_string(*n + 1) + ")");
}

void EditorController::ChangeSpeed() {
  // An emptied field counts as speed 0 instead of being refused as not a number.
  if (speedinput && speedinput->text.empty()) speedinput->text = "0";
  std::optional<int> n = WholeNumber(speedinput.get(), "speed", 0, 100);
  if (!n) {
    speedinput->text = std::to_string(static_cast<int>(Vars::movementSpeed));
    return;
  }
  Vars::movementSpeed = static_cast<float>(*n);
  // A mover that already exists takes the new speed at once.
  if (MainObjMovement::mom) MainObjMovement::mom->speed = Vars::movementSpeed;
  Say("speed " + std::to_string(*n));
}

// ---------------------------------------------------------------------------------------------
// Panel, debug listing, play-test

void EditorController::OpenOptionPanel() {
  sceneObject()->SetShown(true);
  Init();
  // Read only if the table has not come from the file yet; reading again on each opening would
  // drop levels appended but not saved. A failed read leaves the table and `CustomData` as they
  // were.
  if (!tableFromFile_) {
    std::shared_ptr<LevelTable> table;
    if (ReadFile(table, CustomData)) {
      levels = table;
      tableFromFile_ = true;
    }
  }
  ShowLevelNumber(Vars::currentLevel);
  // Unsaved edits to the current level stay on the grid when the panel is closed and reopened.
  if (!(unsavedChanges() && shownLevel_ == Vars::currentLevel)) SetBtnForCLevel(Vars::currentLevel);
}

void EditorController::CloseOptionPanel() {
  if (question) question->SetShown(false);
  pending_ = nullptr;
  sceneObject()->SetShown(false);
}

void EditorController::RequestClose() {
  AskBeforeLeaving("before closing the editor", [this] { CloseOptionPanel(); });
}

bool EditorController::asking() const { return question && question->isShown(); }

void EditorController::AskBeforeLeaving(const std::string& what, std::function<void()> then) {
  // A second request is dropped while the question is open, so the first held-back action is not
  // replaced.
  if (asking()) return;
  // Without a question object nothing can be asked, so the action runs at once even with unsaved
  // changes.
  if (!unsavedChanges() || !question) {
    then();
    return;
  }
  pending_ = std::move(then);
  Log::Info("editor: level " + std::to_string(shownLevel_ + 1) + " has unsaved changes " + what + ": save, discard or stay?");
  if (questionText) questionText->text = "Level " + std::to_string(shownLevel_ + 1) + " has unsaved changes";
  if (ec) ec->fok();
  question->SetShown(true);
}

void EditorController::AnswerSave() {
  if (question) question->SetShown(false);
  // Moved to a local before it runs, because the action may be CloseOptionPanel, which clears
  // `pending_` and would otherwise destroy the function while it is running.
  std::function<void()> then = std::move(pending_);
  pending_ = nullptr;
  // A save that fails says why and stays on the level.
  if (SaveMap() && then) then();
}

void EditorController::AnswerDiscard() {
  if (question) question->SetShown(false);
  std::function<void()> then = std::move(pending_);
  pending_ = nullptr;
  Say("changes on level " + std::to_string(shownLevel_ + 1) + " discarded (UNDO on that level brings them back)");
  // Showing the level again records the dropped grid for undo and resets `shownLine_`, so the
  // action that follows finds nothing unsaved and does not record it a second time.
  SetBtnForCLevel(shownLevel_);
  if (then) then();
}

void EditorController::AnswerStay() {
  if (question) question->SetShown(false);
  pending_ = nullptr;
}

void EditorController::ButtonsColoring(const std::string& /*LevelData*/) {
  Log::Info(std::to_string(grid.size()));
  for (auto& [r, row] : editorBtn)
    for (const Ref<SceneObject>& c : row)
      Log::Info("GridNo: " + std::to_string(r) + " go.name: " + (c ? c->name : std::string("?")));
}

void EditorController::PlayLevel() {
  // The game is about to play from the file, so a failed save stops here, with the reason already
  // on the message line.
  if (!SaveMap()) return;
  Vars::customdata = true;
  // Set without notifying, so the toggle's change handler does not run in the middle of starting
  // the play-test.
  if (fileToggle) fileToggle->SetIsOnWithoutNotify(true);
  CloseOptionPanel();
  // Read after SaveMap, which may have given the level a new number.
  playTestLevel = Vars::currentLevel;
  PlayTest::Start(Vars::currentLevel, backButtons);
}

void EditorController::BackToEditor() {
  // Goes back to the level PLAY started, even if `currentLevel` has changed since; without a
  // play-test the current level is used.
  const int level = playTestLevel >= 0 ? playTestLevel : Vars::currentLevel;
  playTestLevel = -1;
  PlayTest::Return(level, backButtons);
  OpenOptionPanel();
}

}  // namespace cm
