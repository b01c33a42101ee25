#include "editor/EditorController.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <set>

#include "editor/ClipboardExtension.h"
#include "editor/ElementControll.h"
#include "game/AddObjects.h"
#include "game/LevelCode.h"
#include "game/LevelTable.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Animator.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Storage.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIController.h"

namespace cm {

namespace {

std::string Join(const std::vector<std::string>& parts, char sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

AddObjects* Holder(SceneObject* cell, const std::string& child) {
  SceneObject* c = ElementControll::Child(cell, child);
  return c ? c->GetBehaviour<AddObjects>() : nullptr;
}

}  // namespace

void EditorController::ResetStatics() {
  editorcontroll = nullptr;
  persistentFileName.clear();
  editorBtn.clear();
  levels = std::make_shared<LevelTable>();
  playTestLevel = -1;
}

void EditorController::Setup() {
  if (speedinput) speedinput->text = std::to_string(static_cast<int>(Vars::movementSpeed));
  // The game reads the file through the editor, and so shares the editor's table.
  GameController::loadCustomData = [] {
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
  if (ctrl && !asking()) {
    if (Input::KeyPressed(Key::Z)) Undo();
    if (Input::KeyPressed(Key::Y)) Redo();
    if (Input::KeyPressed(Key::S)) SaveBtnData();
  }
  if (unsavedMark) unsavedMark->text = unsavedChanges() ? "UNSAVED" : "";
  TintCells();
  if (pasteHint && pasteInput) pasteHint->setEnabled(pasteInput->text.empty() && !pasteInput->isFocused());
  // Once checked, the marks follow the designer's fixes at once.
  if (checkShown_ && CheckLine() != checkedLine_) {
    std::vector<LevelChecker::Problem> problems = CheckShownLevel();
    ShowMessage(problems.empty() ? "no problems left" : ProblemSummary(problems));
  }
}

void EditorController::Init() {
  if (initDone_) return;
  initDone_ = true;
  persistentFileName = Storage::persistentDataPath() + "/LevelData.txt";
  for (SceneObject* row : SceneObject::FindAllWithTag("EditorGrid")) grid.emplace_back(row);
  editorBtn.clear();
  for (size_t r = 0; r < grid.size(); ++r) {
    std::vector<Ref<SceneObject>>& cells = editorBtn[static_cast<int>(r)];
    for (Transform* c : grid[r]->transform()->children()) cells.emplace_back(c->sceneObject());
  }
  for (int i = 0, n = CellCount(); i < n; ++i) {
    Image* img = Cell(i)->GetBehaviour<Image>();
    cellColours_.push_back(img ? img->color : Color::white());
  }
}

void EditorController::TintCells() {
  // The cell being edited stands out; on a desktop the one under the mouse lightens.
  SceneObject* selected = ec && ec->sceneObject()->isShown() ? ec->activeElement.get() : nullptr;
  const Vector2 mouse(Input::pointerPosition().x, Input::pointerPosition().y);
  const bool overGrid = !asking();
  for (int i = 0, n = static_cast<int>(cellColours_.size()); i < n; ++i) {
    SceneObject* cell = Cell(i);
    Image* img = cell ? cell->GetBehaviour<Image>() : nullptr;
    if (!img) continue;
    Color c = cellColours_[i];
    if (cell == selected)
      c = kSelectedCell;
    else if (overGrid && LayoutRect::Of(cell)->ContainsScreenPoint(mouse))
      c = Color(c.r, c.g, c.b, std::min(1.0f, c.a + 0.3f));
    img->color = c;
  }
}

int EditorController::CellCount() const {
  int n = 0;
  for (auto& [r, cells] : editorBtn) n += static_cast<int>(cells.size());
  return n;
}

SceneObject* EditorController::Cell(int index) const {
  for (auto& [r, cells] : editorBtn) {
    if (index < static_cast<int>(cells.size())) return cells[index].get();
    index -= static_cast<int>(cells.size());
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Cells and the grid

std::shared_ptr<Sprite> EditorController::ElementSprite(const std::string& code) {
  std::shared_ptr<Texture> tex = Resources::LoadTexture("Editor/" + code);
  if (!tex) {
    // Still shown (and saved back as it was), so a level with an odd code loses nothing.
    Log::Warning("editor: no picture \"Editor/" + code + "\" for element code \"" + code + "\"");
    tex = Texture::Create(8, 8, Color(0.5f, 0.5f, 0.5f, 0.8f));
  }
  std::shared_ptr<Sprite> s = Sprite::Create(tex, Rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                                             {0.5f, 0.5f}, 100.0f);
  s->name = code;
  return s;
}

std::string EditorController::CellText(SceneObject* cell) {
  AddObjects* img = Holder(cell, "ElementImg");
  if (!img) return "0";
  std::string code = img->MyImg && img->MyImg->sprite ? img->MyImg->sprite->name : "";
  AddObjects* desc = Holder(cell, "DescText");
  return code + "_" + (desc && desc->MyText ? desc->MyText->text : "");
}

std::string EditorController::GridLine() const {
  std::vector<std::string> cells;
  for (auto& [r, row] : editorBtn)
    for (const Ref<SceneObject>& c : row) cells.push_back(CellText(c.get()));
  for (const std::string& extra : hiddenTail_) cells.push_back(extra);
  return Join(cells, ',');
}

std::string EditorController::TableText(const LevelTable& table) {
  std::string text;
  for (auto& [level, line] : table) text += line + "\n";
  if (!text.empty()) text.pop_back();
  return text;
}

void EditorController::EmptyCells(bool keepStart) {
  for (auto& [r, row] : editorBtn)
    for (const Ref<SceneObject>& c : row) {
      if (!c || (keepStart && c->name.find("Start") != std::string::npos)) continue;
      ElementControll::RemoveGate(c.get());
      ElementControll::RemoveElement(c.get());
    }
  if (ec) ec->ClearPreview();
}

void EditorController::ClearAllBtns() {
  RecordCellChange();
  EmptyCells(true);
}

void EditorController::SetBtnForCLevel(int cLevel) {
  // Whatever drops the grid's unsaved changes (a discard, the game showing another level), they
  // stay one undo away on their level.
  if (unsavedChanges()) {
    Log::Info("editor: unsaved changes on level " + std::to_string(shownLevel_ + 1) + " put aside; UNDO there brings them back");
    undo_.push_back(Snapshot());
    redo_.clear();
  }
  if (cLevel != shownLevel_) {
    if (shownLevel_ >= 0) history_[shownLevel_] = {std::move(undo_), std::move(redo_)};
    History h = std::move(history_[cLevel]);
    history_.erase(cLevel);
    undo_ = std::move(h.undo);
    redo_ = std::move(h.redo);
  }
  ClearProblemMarks();
  ShowLine(cLevel);
  shownLine_ = GridLine();
}

void EditorController::ShowLine(int cLevel) {
  // Every cell, "Start" ones too: the grid must show exactly the level's line, or a save would
  // write another level's start cell into this one.
  EmptyCells(false);
  hiddenTail_.clear();
  shownLevel_ = cLevel;
  auto it = levels->find(cLevel);
  if (it == levels->end()) return;
  FillGrid(cLevel, it->second);
}

void EditorController::FillGrid(int cLevel, const std::string& line) {
  std::vector<std::string> cells = LevelTable::Split(line, ',');
  const int count = CellCount();
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    const std::string& text = cells[i];
    if (i >= count) {
      hiddenTail_.push_back(text);
      continue;
    }
    if (text == "0" || text.empty()) continue;
    SceneObject* cell = Cell(i);
    std::vector<std::string> parts = LevelTable::Split(text, '_');
    if (parts.size() < 2)
      Log::Warning("editor: level " + std::to_string(cLevel) + " cell " + std::to_string(i) + " \"" + text +
                   "\" has no \"_\"; shown as the element alone");
    ec->PutElement(cell, ElementSprite(parts[0]));
    // The gate text is everything after the first "_", so further parts are saved back unchanged.
    ec->PutGate(cell, parts.size() < 2 ? "" : text.substr(parts[0].size() + 1));
  }
  if (!hiddenTail_.empty())
    Log::Warning("editor: level " + std::to_string(cLevel) + " has " + std::to_string(hiddenTail_.size()) +
                 " cells beyond the grid; they are kept as they are when saving");
}

// ---------------------------------------------------------------------------------------------
// The level check

std::string EditorController::CheckLine() const {
  // A gate without an element is on the grid but not in the file: the check must see it.
  std::vector<std::string> cells;
  for (auto& [r, row] : editorBtn)
    for (const Ref<SceneObject>& c : row) {
      std::string text = CellText(c.get());
      if (text == "0")
        if (AddObjects* desc = Holder(c.get(), "DescText"); desc && desc->MyText && !desc->MyText->text.empty())
          text = "0_" + desc->MyText->text;
      cells.push_back(text);
    }
  for (const std::string& extra : hiddenTail_) cells.push_back(extra);
  return Join(cells, ',');
}

std::vector<LevelChecker::Problem> EditorController::CheckShownLevel() {
  std::vector<LevelChecker::Problem> problems = LevelChecker::CheckLevel(shownLevel_, CheckLine(), gateNames);
  checkedLine_ = CheckLine();
  checkShown_ = true;
  std::set<int> marked;
  for (const LevelChecker::Problem& p : problems)
    if (p.cell >= 0) marked.insert(p.cell);
  for (int i = 0, n = CellCount(); i < n; ++i) {
    SceneObject* cell = Cell(i);
    SceneObject* mark = ElementControll::Child(cell, "ProblemMark");
    if (marked.count(i) && !mark && problemMark) {
      SceneObject::CopyTemplate(problemMark.get(), cell->transform())->name = "ProblemMark";
    } else if (!marked.count(i) && mark) {
      SceneObject::Destroy(mark);
    }
  }
  return problems;
}

std::string EditorController::ProblemSummary(const std::vector<LevelChecker::Problem>& problems) {
  if (problems.empty()) return "no problems";
  const LevelChecker::Problem& p = problems.front();
  std::string first = (p.cell >= 0 ? LevelChecker::Place(p.cell) + ": " : std::string()) + p.what;
  return std::to_string(problems.size()) + (problems.size() == 1 ? " problem: " : " problems, first ") + first;
}

void EditorController::ClearProblemMarks() {
  checkShown_ = false;
  for (int i = 0, n = CellCount(); i < n; ++i)
    if (SceneObject* mark = ElementControll::Child(Cell(i), "ProblemMark")) SceneObject::Destroy(mark);
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

EditorController::GridState EditorController::Snapshot() const {
  GridState state;
  for (auto& [r, row] : editorBtn)
    for (const Ref<SceneObject>& c : row) {
      CellContent cc;
      if (AddObjects* img = Holder(c.get(), "ElementImg")) {
        cc.hasElement = true;
        cc.code = img->MyImg && img->MyImg->sprite ? img->MyImg->sprite->name : "";
      }
      if (AddObjects* desc = Holder(c.get(), "DescText")) {
        cc.hasGate = true;
        cc.gate = desc->MyText ? desc->MyText->text : "";
      }
      state.push_back(cc);
    }
  return state;
}

void EditorController::Restore(const GridState& state) {
  GridState now = Snapshot();
  for (size_t i = 0; i < state.size() && i < now.size(); ++i) {
    if (state[i] == now[i]) continue;
    SceneObject* cell = Cell(static_cast<int>(i));
    ElementControll::RemoveElement(cell);
    ElementControll::RemoveGate(cell);
    if (state[i].hasElement) ec->PutElement(cell, ElementSprite(state[i].code));
    if (state[i].hasGate) ec->PutGate(cell, state[i].gate);
  }
  if (ec && ec->activeElement) ec->ShowCell(ec->activeElement.get());
}

void EditorController::RecordCellChange() {
  undo_.push_back(Snapshot());
  redo_.clear();
}

bool EditorController::unsavedChanges() const { return shownLevel_ >= 0 && GridLine() != shownLine_; }

void EditorController::Undo() {
  if (undo_.empty()) return;
  redo_.push_back(Snapshot());
  GridState state = std::move(undo_.back());
  undo_.pop_back();
  Restore(state);
}

void EditorController::Redo() {
  if (redo_.empty()) return;
  undo_.push_back(Snapshot());
  GridState state = std::move(redo_.back());
  redo_.pop_back();
  Restore(state);
}

// ---------------------------------------------------------------------------------------------
// The file

bool EditorController::ReadFile(std::shared_ptr<LevelTable>& table, std::string& text) {
  Init();
  Log::Info(persistentFileName);
  unreadableFile_ = false;
  if (!Storage::Exists(persistentFileName)) {
    Log::Info("editor: no level file at " + persistentFileName + " yet; starting with one empty level");
    text.clear();
    table = GameController::ParseLevelTable("");
    return true;
  }
  std::string error;
  std::optional<std::string> read = Storage::ReadAllText(persistentFileName, &error);
  if (!read) {
    unreadableFile_ = true;
    Say("the level file cannot be read (" + error + "); it will not be written over", true);
    return false;
  }
  text = *read;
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
  Vars::MaxLevel = static_cast<int>(levels->size()) - 1;
  ShowLevelNumber(Vars::currentLevel);
  // The game rereads the file at every level start: edits not yet saved on the level shown stay.
  if (unsavedChanges() && shownLevel_ == Vars::currentLevel) {
    Log::Info("editor: unsaved changes on level " + std::to_string(shownLevel_ + 1) + " kept on the grid");
    return;
  }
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
    if (Storage::Exists(persistentFileName)) {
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
  std::string error;
  if (Storage::Exists(persistentFileName)) {
    std::optional<std::string> old = Storage::ReadAllText(persistentFileName, &error);
    if (!old || !RotateBackups(*old, error)) {
      Say("not saved: the previous file cannot be kept as LevelData.txt.bak (" + error + ")", true);
      return false;
    }
  }
  if (!Storage::WriteAllTextAtomic(persistentFileName, text, &error)) {
    Say("not saved: " + error + "; the file is as it was", true);
    return false;
  }
  CustomData = text;
  if (shownLevel_ != Vars::currentLevel) {
    // The grid now is that level's: its history goes with it.
    if (shownLevel_ >= 0) history_[shownLevel_] = {std::move(undo_), std::move(redo_)};
    History h = std::move(history_[Vars::currentLevel]);
    history_.erase(Vars::currentLevel);
    undo_ = std::move(h.undo);
    redo_ = std::move(h.redo);
  }
  shownLevel_ = Vars::currentLevel;
  shownLine_ = GridLine();
  Log::Info("save path: " + persistentFileName);
  // Named as the file reads it back: its line's place in the table.
  const int asRead = static_cast<int>(std::distance(levels->begin(), levels->find(Vars::currentLevel)));
  if (asRead != Vars::currentLevel) {
    levels = GameController::ParseLevelTable(text);
    if (Vars::customdata && GameController::gc) GameController::levels = levels;
    history_[asRead] = {std::move(undo_), std::move(redo_)};
    undo_.clear();
    redo_.clear();
    Vars::currentLevel = shownLevel_ = asRead;
    SetBtnForCLevel(asRead);
    ShowLevelNumber(asRead);
  }
  Vars::MaxLevel = std::max(Vars::MaxLevel, static_cast<int>(levels->size()) - 1);
  std::string said = "saved as level " + std::to_string(asRead + 1) + " of " + std::to_string(levels->size());
  std::vector<LevelChecker::Problem> problems = CheckShownLevel();
  Say(said + (problems.empty() ? "; no problems" : "; " + ProblemSummary(problems)), !problems.empty());
  return true;
}

void EditorController::SaveBtnData() { SaveMap(persistentFileName); }

void EditorController::CopyLevelCode() {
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
  RecordCellChange();
  EmptyCells(false);
  FillGrid(shownLevel_, *line.value);
  Say("level " + std::to_string(shownLevel_ + 1) + " now holds the pasted level (not saved yet; UNDO takes it back)");
  return true;
}

bool EditorController::RotateBackups(const std::string& old, std::string& error) {
  // Oldest first, each step an atomic write: a save cut short leaves two equal copies, never a gap.
  auto name = [](int k) { return persistentFileName + ".bak" + (k > 1 ? std::to_string(k) : ""); };
  for (int k = kBackups; k > 1; --k) {
    if (!Storage::Exists(name(k - 1))) continue;
    std::optional<std::string> text = Storage::ReadAllText(name(k - 1), &error);
    if (!text || !Storage::WriteAllTextAtomic(name(k), *text, &error)) return false;
  }
  return Storage::WriteAllTextAtomic(name(1), old, &error);
}

void EditorController::CopyData() {
  Init();
  if (!Storage::Exists(persistentFileName)) {
    Say("nothing copied: there is no level file at " + persistentFileName + " yet", true);
    return;
  }
  std::string error;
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

void EditorController::Say(const std::string& text, bool problem) {
  ShowMessage(text);
  if (problem)
    Log::Warning("editor: " + text);
  else
    Log::Info("editor: " + text);
}

void EditorController::ShowMessage(const std::string& text) {
  said_ = text;
  if (message) {
    // One line across the panel: smaller letters for a long message (the log keeps it whole).
    constexpr float kWidth = 1050;
    constexpr int kLargest = 30, kSmallest = 20;
    message->text = text;
    message->fontSize = kLargest;
    while (message->fontSize > kSmallest && message->preferredWidth() > kWidth) --message->fontSize;
    // Past that the middle goes: what failed comes first and why at the end.
    auto lead = [&](size_t at) {  // a character boundary at or after `at`
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
      return at;
    };
    for (size_t keep = text.size(); keep > 8 && message->preferredWidth() > kWidth; keep -= 2)
      message->text = text.substr(0, lead(keep / 2)) + "..." + text.substr(lead(text.size() - keep / 2));
  }
}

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
  if (Vars::customdata && GameController::gc) GameController::gc->ProcessGameDataFromString(CustomData);
}

void EditorController::LvlPlus() {
  if (!TypedLevel()) return;
  AskBeforeLeaving("before the next level", [this] { StepLevel(+1); });
}

void EditorController::LvlMinus() {
  std::optional<int> n = TypedLevel();
  if (!n || *n == 0 || Vars::currentLevel <= 0) return;
  AskBeforeLeaving("before the previous level", [this] { StepLevel(-1); });
}

void EditorController::StepLevel(int step) {
  std::optional<int> n = TypedLevel();
  if (!n) return;
  if (step < 0) {
    if (*n == 0 || Vars::currentLevel <= 0) return;
    Vars::currentLevel = Vars::currentLevel - 1;
    ShowLevelNumber(Vars::currentLevel);
    SetBtnForCLevel(Vars::currentLevel);
    RebuildGameFromText();
    return;
  }
  Log::Info("MaxLVL: " + std::to_string(Vars::MaxLevel));
  if (*n == Vars::MaxLevel) {
    Vars::MaxLevel = *n + 1;
    ShowLevelNumber(Vars::MaxLevel);
    Vars::currentLevel = Vars::MaxLevel;
    int cells = editorBtn.empty() ? 0 : static_cast<int>(editorBtn.begin()->second.size() * editorBtn.size());
    std::string line = Join(std::vector<std::string>(static_cast<size_t>(cells), "0"), ',');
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
  Vars::currentLevel = *n;
  if (*n != shownLevel_)
    Say("level " + std::to_string(*n + 1) + " chosen; the grid still shows level " + std::to_string(shownLevel_ + 1) +
        " (SAVE writes it as level " + std::to_string(*n + 1) + ")");
}

void EditorController::ChangeSpeed() {
  if (speedinput && speedinput->text.empty()) speedinput->text = "0";
  std::optional<int> n = WholeNumber(speedinput.get(), "speed", 0, 100);
  if (!n) {
    speedinput->text = std::to_string(static_cast<int>(Vars::movementSpeed));
    return;
  }
  Vars::movementSpeed = static_cast<float>(*n);
  if (MainObjMovement::mom) MainObjMovement::mom->speed = Vars::movementSpeed;
  Say("speed " + std::to_string(*n));
}

// ---------------------------------------------------------------------------------------------
// Panel, debug listing, play-test

void EditorController::OpenOptionPanel() {
  sceneObject()->SetShown(true);
  Init();
  if (!tableFromFile_) {
    std::shared_ptr<LevelTable> table;
    if (ReadFile(table, CustomData)) {
      levels = table;
      tableFromFile_ = true;
    }
  }
  ShowLevelNumber(Vars::currentLevel);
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
  if (asking()) return;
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

Routine EditorController::ReportPlayTest(int level) {
  co_await WaitSeconds{0.3f};
  GameController* gc = GameController::gc;
  if (!gc) co_return;
  Log::Info("play-test level " + std::to_string(level + 1) + ": " + std::to_string(SceneObject::FindAllWithTag("3DEL").size()) + " elements, " +
            std::to_string(gc->Portals.size()) + " gates");
}

void EditorController::PlayLevel() {
  if (!SaveMap()) return;
  Vars::customdata = true;
  if (fileToggle) fileToggle->SetIsOnWithoutNotify(true);
  CloseOptionPanel();
  if (UIController* uic = UIController::uic) {
    if (uic->btn_start) uic->btn_start->SetShown(false);
    if (uic->panelCollision) uic->panelCollision->SetShown(false);
  }
  playTestLevel = Vars::currentLevel;
  for (const Ref<SceneObject>& b : backButtons)
    if (b) b->SetShown(true);
  GameController* gc = GameController::gc;
  gc->StartGame();
  gc->StartRoutine(ReportPlayTest(Vars::currentLevel));
}

void EditorController::BackToEditor() {
  const int level = playTestLevel >= 0 ? playTestLevel : Vars::currentLevel;
  playTestLevel = -1;
  for (const Ref<SceneObject>& b : backButtons)
    if (b) b->SetShown(false);
  GameController* gc = GameController::gc;
  // As the result screen's continue leaves the end of a level: the block and the camera back.
  if (gc->final3dObject) gc->final3dObject->SetShown(false);
  if (gc->mainObj) gc->mainObj->SetShown(true);
  if (UIController* uic = UIController::uic; uic && uic->mainCamera) {
    uic->mainCamera->sceneObject()->SetShown(true);
    if (Animator* anim = uic->mainCamera->GetBehaviour<Animator>()) anim->setEnabled(false);
    uic->mainCamera->transform()->setPosition(uic->mainCamOldPosition);
  }
  Vars::currentLevel = level - 1;
  gc->PlayWithTap(true);
  Log::Info("editor: back from the play-test of level " + std::to_string(level + 1));
  OpenOptionPanel();
}

}  // namespace cm
