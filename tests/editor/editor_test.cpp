#include <gtest/gtest.h>

#include <set>

#include "content/TutorialSwipe.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Clipboard.h"
#include "tests/editor/EditorWorld.h"
#include "ui/UIController.h"

using namespace cm;
using namespace cm::test;

namespace {
// 20 * 11 + 5 = 225. Taking off 11 moves one row further along the path in the same column, so
// kStart - 11 is the cell right after the start.
constexpr int kStart = 225;  // row 20, column 5: where every path starts
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would run on. It has to come before the world is built, since
// these tests write level files into a folder of their own.
#define SKIP_IF_DATA_DIR_FIXED() \
  if (EditorWorld::DataDirFixed()) GTEST_SKIP() << "CARVEMOOR_DATA_DIR fixes the data folder"

// What the palette puts on a cell and the cell text a save writes for it.
TEST(EditorCells, PaletteChoicesWriteTheLevelLineCellText) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w;
  w.Open();
  // The entries are clicked in the order given, during one opening of the palette. Gate first or
  // element first gives the same form of text: the element code, "_", then the gate.
  struct Case {
    int cell;
    std::vector<std::string> entries;
    std::string text;
  } cases[] = {
      {kStart, {"V"}, "V_"},                         // an element without a gate: code and "_"
      {kStart - 11, {"GateSquare"}, "0"},            // a gate without an element is not written
      {kStart - 22, {"H", "GateOctagon"}, "H_GateOctagon"},
      {kStart - 33, {"GateHexagon", "TL"}, "TL_GateHexagon"},
      {kStart - 44, {"V", "BR"}, "BR_"},             // a second element replaces the first
      {kStart - 55, {"GateSquare", "V", "GateDiamond"}, "V_GateDiamond"},
  };
  for (const Case& c : cases) {
    // The palette stays on this cell across the entry clicks, so they add up on it; OK closes it
    // before the next cell is opened.
    w.Click(w.ed->Cell(c.cell));
    for (const std::string& e : c.entries) w.Click(w.Entry(e));
    w.Click(w.app->editor().okButton);
    EXPECT_EQ(w.Cell(c.cell), c.text) << "cell " << c.cell;
  }
  EXPECT_EQ(w.GateOn(kStart - 11), "GateSquare") << "the gate stays on the grid, just not in the file";
  ASSERT_TRUE(w.ed->SaveMap());
  // Cell kStart - 11 is missing from the list on purpose: its lone gate saves as "0". With no file
  // to begin with, the result is this one line, without a line feed after it.
  EXPECT_EQ(*w.Read(), EditorWorld::Line({{kStart, "V_"}, {kStart - 22, "H_GateOctagon"}, {kStart - 33, "TL_GateHexagon"},
                                          {kStart - 44, "BR_"}, {kStart - 55, "V_GateDiamond"}}));
}

TEST(EditorCells, OpeningACellShowsItsElementAndGate) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w(EditorWorld::Line({{kStart, "V_GateSquare"}, {kStart - 11, "H_"}}));
  w.Open();
  Image* preview = w.pal->currentImage.get();
  Text* label = w.pal->curType.get();
  w.Click(w.ed->Cell(kStart));
  ASSERT_TRUE(preview->sprite);
  EXPECT_EQ(preview->sprite->name, "V");
  EXPECT_EQ(preview->color.a, 1.0f);
  EXPECT_EQ(label->text, "GateSquare");
  w.Click(w.ed->Cell(kStart - 11));
  EXPECT_EQ(preview->sprite->name, "H");
  EXPECT_EQ(label->text, "");
  w.Click(w.ed->Cell(kStart - 22));  // empty
  EXPECT_EQ(preview->color.a, 0.0f);
  EXPECT_EQ(label->text, "");

  // Clearing empties the cell and the preview; the palette stays open on it.
  w.Click(w.ed->Cell(kStart));
  w.Click(w.app->editor().clearCellButton);
  EXPECT_EQ(w.Cell(kStart), "0");
  EXPECT_FALSE(w.GateOn(kStart));
  EXPECT_EQ(preview->color.a, 0.0f);
  EXPECT_EQ(label->text, "");
  EXPECT_TRUE(w.pal->sceneObject()->isShownInTree());
  EXPECT_EQ(w.pal->activeElement.get(), w.ed->Cell(kStart));
}

// A small grid of 2 rows of 11 cells, without the game.
TEST(EditorFile, TwoEmptyRowsWriteAsFortyThreeCharacters) {
  SKIP_IF_DATA_DIR_FIXED();
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("carvemoor-small-" + std::to_string(getpid()));
  fs::create_directories(dir);
  Storage::SetDataPath(dir.string());
  {
    // The inner block destroys the engine and its scene before the data path is reset and the
    // folder removed.
    Engine engine;
    // No GameApp is built here, so the static state is reset by hand before the editor scene is
    // made.
    GameApp::ResetStatics();
    EditorScene::Handles h = EditorScene::Build(engine, {}, 2);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(h.editor->CellCount(), 22);
    ASSERT_TRUE(h.editor->SaveMap());
    std::string text = *Storage::ReadAllText((dir / "LevelData.txt").string());
    // 22 cells of one character plus 21 commas make 43; a trailing comma or line feed would show
    // up as a 44th.
    EXPECT_EQ(text.size(), 43u);
    EXPECT_EQ(text, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
  }
  Storage::ResetDataPath();
  fs::remove_all(dir);
}

TEST(EditorFile, TwoLinesRoundTripWithoutAFinalLineFeed) {
  SKIP_IF_DATA_DIR_FIXED();
  const std::string a = EditorWorld::Line({{kStart, "V_"}, {kStart - 11, "V_GateSquare"}});
  const std::string b = EditorWorld::Line({{kStart, "V_"}, {kStart - 11, "TR_"}});
  EditorWorld w(a + "\n" + b);
  w.ed->LoadCustomData();
  // MaxLevel is the index of the last level, not the count: two lines give 1.
  EXPECT_EQ(Vars::MaxLevel, 1);
  EXPECT_EQ(w.ed->GridLine(), a);
  ASSERT_TRUE(w.ed->SaveMap());
  // Only level 0 is on the grid, yet the save has to write the whole table back, with level 1
  // unchanged.
  EXPECT_EQ(*w.Read(), a + "\n" + b);
  w.ed->LoadCustomData();
  EXPECT_EQ(Vars::MaxLevel, 1);
  EXPECT_EQ(EditorController::levels->size(), 2u);
  EXPECT_EQ(EditorController::levels->at(1), b);
}

TEST(EditorFile, ASaveBeyondTheTableAppendsItsLine) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w("V_\nH_");
  w.ed->LoadCustomData();
  Vars::currentLevel = 7;
  w.ed->SetBtnForCLevel(7);  // no such level: an empty grid
  w.Open();
  w.Put(kStart, "V");
  ASSERT_TRUE(w.ed->SaveMap());
  EXPECT_EQ(*w.Read(), "V_\nH_\n" + EditorWorld::Line({{kStart, "V_"}}));
  // Named as the file reads it back, and the editor now counts it so.
  EXPECT_EQ(w.message().substr(0, 22), "saved as level 3 of 3;") << w.message();
  EXPECT_EQ(Vars::currentLevel, 2);
  EXPECT_EQ(w.app->editor().levelInput->text, "3");
  EXPECT_FALSE(w.ed->unsavedChanges());
  // Its history came along: UNDO takes back the piece laid before the save.
  ASSERT_EQ(w.ed->undoDepth(), 1u);
  w.ed->Undo();
  EXPECT_EQ(EditorController::CellText(w.ed->Cell(kStart)), "0");
  EXPECT_TRUE(w.ed->unsavedChanges());
}

// Six saves in a row: the five files before the last one stay, newest in .bak, so two quick
// saves never lose the original.
TEST(EditorFile, SavesKeepTheLastFiveFiles) {
  SKIP_IF_DATA_DIR_FIXED();
  const std::string old = EditorWorld::Line({{kStart, "V_"}}) + "\n" + "V_";
  EditorWorld w(old);
  w.Open();
  std::vector<std::string> files{old};
  for (int i = 1; i <= 6; ++i) {
    w.Put(kStart - 11 * i, "V");
    ASSERT_TRUE(w.ed->SaveMap());
    files.push_back(*w.Read());
  }
  const char* names[] = {"LevelData.txt.bak", "LevelData.txt.bak2", "LevelData.txt.bak3", "LevelData.txt.bak4",
                         "LevelData.txt.bak5"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(w.Read(names[k]), files[5 - k]) << names[k];
  EXPECT_FALSE(w.Read("LevelData.txt.bak6"));
  EXPECT_NE(*w.Read("LevelData.txt.bak5"), old) << "the sixth save lets the original go";
}

// A save that fails at any step of either write leaves the file whole, as it was.
TEST(EditorFile, AnInterruptedSaveLeavesTheOldFileWhole) {
  SKIP_IF_DATA_DIR_FIXED();
  const std::string old = EditorWorld::Line({{kStart, "V_"}, {kStart - 11, "V_GateSquare"}}) + "\n" + "V_";
  // Two writes with four steps each give eight runs, each with its own world and folder, so no run
  // sees what an earlier one left behind.
  for (int write = 0; write < 2; ++write)  // 0: the .bak, 1: the file itself
    for (Storage::WriteStep step : {Storage::WriteStep::Open, Storage::WriteStep::Write, Storage::WriteStep::Flush,
                                    Storage::WriteStep::Rename}) {
      SCOPED_TRACE("write " + std::to_string(write) + ", step " + std::to_string(static_cast<int>(step)));
      EditorWorld w(old);
      w.Open();
      w.Put(kStart - 22, "V");
      int opens = 0;  // every write starts by opening its temporary file
      // Counting comes before the comparison so that a failing Open belongs to the write it
      // begins. With write = 1 and step = Flush, the backup's flush passes at opens == 1 and the
      // file's flush fails at opens == 2.
      Storage::failStep = [&](Storage::WriteStep s) {
        if (s == Storage::WriteStep::Open) ++opens;
        return opens == write + 1 && s == step;
      };
      EXPECT_FALSE(w.ed->SaveMap());
      // The hook refers to the local counter, so it has to be removed before that goes out of
      // scope, and before the later save that is meant to succeed.
      Storage::failStep = nullptr;
      EXPECT_EQ(*w.Read(), old);
      EXPECT_NE(w.message().find("not saved"), std::string::npos) << w.message();
      EXPECT_EQ(w.Cell(kStart - 22), "V_") << "the grid keeps the work";
      // A failed write also has to remove its temporary file; one left over would show up in this
      // listing.
      for (auto& e : fs::directory_iterator(w.dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
      // Whether a backup exists depends on which write failed, so its absence is accepted, but a
      // partly written one is not.
      if (auto bak = w.Read("LevelData.txt.bak")) {
        EXPECT_EQ(*bak, old);
      }
      // And the next save goes through.
      EXPECT_TRUE(w.ed->SaveMap());
      // The level file still held the old text when this save began, so that is what gets backed
      // up, not the edited grid.
      EXPECT_EQ(*w.Read("LevelData.txt.bak"), old);
    }
}

TEST(EditorFile, ASaveBeforeTheFileWasReadTakesInItsLevels) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w("V_\nH_\nV_GateSquare");
  ASSERT_FALSE(Vars::customdata);  // the game plays the built-in table
  // The grid was never filled from level 1, so the save replaces "H_" with a line of 231 zeros.
  // Levels 0 and 2 must come from the file, or they would be lost.
  Vars::currentLevel = 1;
  LogCapture cap;
  w.ed->SaveMap();
  EXPECT_TRUE(cap.Contains("took in the 3 levels"));
  EXPECT_EQ(*w.Read(), "V_\n" + EditorWorld::Line({}) + "\nV_GateSquare");
}

TEST(EditorFile, AMissingFileIsOneEmptyLevelAndCopiesNothing) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w;
  Clipboard::current().SetText("before");
  LogCapture cap;
  w.ed->LoadCustomData();
  EXPECT_TRUE(cap.Contains("no level file at " + w.path()));
  EXPECT_EQ(EditorController::levels->size(), 1u);
  EXPECT_EQ(Vars::MaxLevel, 0);
  w.ed->CopyData();
  EXPECT_EQ(Clipboard::current().GetText(), "before");
  EXPECT_NE(w.message().find("nothing copied"), std::string::npos);
  w.Write("V_\nH_");
  w.Open();
  w.Click(w.app->editor().copyButton);
  EXPECT_EQ(Clipboard::current().GetText(), "V_\nH_");
}

TEST(EditorFile, LinesTheGridCannotHoldExactlyAreShownAndSavedWithoutLoss) {
  SKIP_IF_DATA_DIR_FIXED();
  // Short (three cells), a code without "_", a gate with a further part, cells beyond the grid.
  std::string longLine = EditorWorld::Line({{kStart, "V_"}}) + ",V_GateSquare,0";
  // Level 0 holds the three odd cells. Level 1 has 233 cells, two more than the grid's 231.
  EditorWorld w("V_,TL,V_GateSquare_x\n" + longLine);
  LogCapture cap;
  w.ed->LoadCustomData();
  EXPECT_EQ(w.Cell(0), "V_");
  EXPECT_EQ(w.Cell(1), "TL_");
  EXPECT_TRUE(cap.Contains("cell 1 \"TL\" has no \"_\"; shown as the element alone", LogLevel::Warning));
  EXPECT_EQ(w.Cell(2), "V_GateSquare_x");
  // Cells past the end of a short line read as "0", the same as cells written empty.
  for (int i = 3; i < 231; ++i) ASSERT_EQ(w.Cell(i), "0") << i;
  Vars::currentLevel = 1;
  w.ed->SetBtnForCLevel(1);
  EXPECT_TRUE(cap.Contains("2 cells beyond the grid", LogLevel::Warning));
  ASSERT_TRUE(w.ed->SaveMap());
  // Takes what follows the first line feed, which is level 1. Its two extra cells never fitted on
  // the grid, so the save has to carry them over from the table.
  EXPECT_EQ(Storage::ReadAllText(w.path())->substr(Storage::ReadAllText(w.path())->find('\n') + 1), longLine);
}

// ---------------------------------------------------------------------------------------------
// Level controls

TEST(EditorLevels, PlusAppendsAnEmptyLevelOnlyAtTheLastLevel) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w("V_\nH_\n" + EditorWorld::Line({{kStart, "V_"}}));
  w.Open();
  w.ed->LoadCustomData();
  ASSERT_EQ(Vars::MaxLevel, 2);
  InputField* lvl = w.app->editor().levelInput;
  EXPECT_EQ(lvl->text, "1") << "levels are counted from 1, as the level map counts them";
  w.Click(w.app->editor().plusButton);
  EXPECT_EQ(Vars::currentLevel, 1);
  EXPECT_EQ(Vars::MaxLevel, 2);
  EXPECT_EQ(EditorController::levels->size(), 3u);
  EXPECT_EQ(w.Cell(0), "H_");
  w.Click(w.app->editor().plusButton);
  EXPECT_EQ(lvl->text, "3");
  EXPECT_EQ(w.Cell(kStart), "V_");
  w.Click(w.app->editor().plusButton);  // the last level: a new one
  EXPECT_EQ(Vars::currentLevel, 3);
  EXPECT_EQ(Vars::MaxLevel, 3);
  EXPECT_EQ(lvl->text, "4");
  EXPECT_EQ(EditorController::levels->at(3), EditorWorld::Line({}));
  EXPECT_EQ(w.ed->GridLine(), EditorWorld::Line({}));
  w.Click(w.app->editor().minusButton);
  EXPECT_EQ(Vars::currentLevel, 2);
  EXPECT_EQ(w.Cell(kStart), "V_");
}

TEST(EditorLevels, TypedLevelIsClampedAndLeavesTheGrid) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w("V_\nH_");
  w.ed->LoadCustomData();
  InputField* lvl = w.app->editor().levelInput;
  lvl->text = "9";
  w.ed->InputLvl();
  EXPECT_EQ(lvl->text, "2");
  EXPECT_EQ(Vars::currentLevel, 1);
  EXPECT_EQ(w.Cell(0), "V_") << "the grid still shows the first level";
  EXPECT_NE(w.message().find("the grid still shows level 1 (SAVE writes it as level 2)"), std::string::npos) << w.message();
  lvl->text = "1";
  w.ed->InputLvl();
  EXPECT_EQ(Vars::currentLevel, 0);
  lvl->text = "0";  // there is no level 0
  w.ed->InputLvl();
  EXPECT_EQ(Vars::currentLevel, 0);
  EXPECT_EQ(lvl->text, "1");
}

TEST(EditorLevels, InputsThatAreNotWholeNumbersChangeNothing) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w("V_\nH_");
  w.ed->LoadCustomData();
  InputField* lvl = w.app->editor().levelInput;
  InputField* speed = w.app->editor().speedInput;
  // The whole text has to be a number: a leading space or a trailing letter is refused, "-1" is
  // not clamped to 0, and 99999999999 is beyond a 32-bit int, whose largest value is 2147483647.
  for (const char* text : {"abc", "1.5", "-1", " 1", "1x", "99999999999", ""}) {
    SCOPED_TRACE(text);
    lvl->text = text;
    w.ed->LvlPlus();
    // The plus button works from the typed text, so a bad entry stops it even though level 1
    // exists.
    EXPECT_EQ(Vars::currentLevel, 0);
    EXPECT_EQ(Vars::MaxLevel, 1);
    EXPECT_EQ(EditorController::levels->size(), 2u);
    EXPECT_FALSE(w.message().empty());
    lvl->text = text;
    w.ed->InputLvl();
    EXPECT_EQ(Vars::currentLevel, 0);
    if (std::string(text).empty()) continue;  // an empty speed is "0"
    speed->text = text;
    w.ed->ChangeSpeed();
    EXPECT_EQ(Vars::movementSpeed, 5.0f);
    // Looking for the word "speed" tells this message from the one the level field left just
    // before.
    EXPECT_NE(w.message().find("speed"), std::string::npos) << w.message();
  }
  speed->text = "";
  w.ed->ChangeSpeed();
  EXPECT_EQ(speed->text, "0");
  EXPECT_EQ(Vars::movementSpeed, 0.0f);
}

TEST(EditorLevels, SpeedReachesTheRunningMoverAtOnce) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w;
  w.Step(30);  // the level is built and its path ordered
  w.Click(w.app->scene().startButton);
  w.Step(30);
  ASSERT_EQ(MainObjMovement::mom->speed, 5.0f);
  w.app->editor().speedInput->text = "9";
  w.ed->ChangeSpeed();
  // The setting and the mover's own speed are checked separately, because a run already under way
  // must change as well as the next one.
  EXPECT_EQ(Vars::movementSpeed, 9.0f);
  EXPECT_EQ(MainObjMovement::mom->speed, 9.0f);
}

// ---------------------------------------------------------------------------------------------
// The grid

TEST(EditorGrid, RowsOfElevenWithRowZeroTheFurthestAlongThePath) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w;
  // 21 rows of 11 make the 231 cells that a level line holds.
  ASSERT_EQ(EditorController::editorBtn.size(), 21u);
  for (auto& [r, cells] : EditorController::editorBtn) EXPECT_EQ(cells.size(), 11u) << "row " << r;
  // Row 0 is the level build's z = 300, the far end: it is at the top of the screen.
  float top0 = LayoutRect::Of(w.ed->Cell(0))->screenRect().y;
  // 220 = 20 * 11 is the first cell of the last row, in the same column as cell 0. Screen y grows
  // upwards, so the larger value is the higher row.
  float top20 = LayoutRect::Of(w.ed->Cell(220))->screenRect().y;
  EXPECT_GT(top0, top20);
  EXPECT_NE(w.ed->Cell(kStart)->name.find("Start"), std::string::npos);
}

TEST(EditorGrid, ClearAllLeavesTheStartCell) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w(EditorWorld::Line({{kStart, "V_"}, {kStart - 11, "V_GateSquare"}, {3, "H_"}}));
  w.Open();
  w.Click(w.app->editor().clearAllButton);
  // Both the gated cell beside the start and cell 3 in the far row are emptied, while the start
  // cell keeps its element.
  EXPECT_EQ(w.ed->GridLine(), EditorWorld::Line({{kStart, "V_"}}));
  // Showing another level shows it exactly, the start cell included.
  w.ed->SetBtnForCLevel(5);
  EXPECT_EQ(w.ed->GridLine(), EditorWorld::Line({}));
}

TEST(EditorGrid, UndoAndRedoRestoreTheGridExactly) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w(EditorWorld::Line({{kStart, "V_"}, {kStart - 11, "V_GateSquare"}}));
  w.Open();
  struct State {
    std::string line;
    std::vector<std::optional<std::string>> gates;
  };
  auto state = [&] {
    State s{w.ed->GridLine(), {}};
    for (int i = 0; i < 231; ++i) s.gates.push_back(w.GateOn(i));
    return s;
  };
  std::vector<State> states{state()};
  w.Put(kStart - 22, "H");
  states.push_back(state());
  w.Put(kStart - 33, "GateOctagon");  // a gate alone: only on the grid
  states.push_back(state());
  w.Put(kStart - 11, "TL");
  states.push_back(state());
  w.Click(w.app->editor().clearAllButton);
  states.push_back(state());
  w.Click(w.ed->Cell(kStart));
  w.Click(w.app->editor().clearCellButton);
  w.Click(w.app->editor().okButton);
  states.push_back(state());
  for (int i = static_cast<int>(states.size()) - 2; i >= 0; --i) {
    w.Click(w.app->editor().undoButton);
    EXPECT_EQ(state().line, states[i].line) << "undo to state " << i;
    EXPECT_EQ(state().gates, states[i].gates) << "undo to state " << i;
  }
  w.Click(w.app->editor().undoButton);  // nothing more to undo
  EXPECT_EQ(state().line, states[0].line);
  // Ctrl+Y redoes, as the button does.
  for (size_t i = 1; i < states.size(); ++i) {
    Input::QueueKey(Key::LeftControl, true);
    Input::QueueKey(Key::Y, true);
    w.Step();
    Input::QueueKey(Key::Y, false);
    Input::QueueKey(Key::LeftControl, false);
    w.Step();
    EXPECT_EQ(state().line, states[i].line) << "redo to state " << i;
    EXPECT_EQ(state().gates, states[i].gates) << "redo to state " << i;
  }
  // Another level has its own history; coming back brings this one back.
  ASSERT_TRUE(w.ed->SaveMap());
  const size_t depth = w.ed->undoDepth();
  w.ed->SetBtnForCLevel(3);
  EXPECT_EQ(w.ed->undoDepth(), 0u);
  w.ed->SetBtnForCLevel(0);
  EXPECT_EQ(w.ed->undoDepth(), depth);
  w.Click(w.app->editor().undoButton);
  EXPECT_EQ(state().line, states[states.size() - 2].line);
}

// ---------------------------------------------------------------------------------------------
// Never losing work

namespace {
void PressKey(EditorWorld& w, Key k, bool ctrl = false) {
  if (ctrl) Input::QueueKey(Key::LeftControl, true);
  Input::QueueKey(k, true);
  w.Step();
  Input::QueueKey(k, false);
  if (ctrl) Input::QueueKey(Key::LeftControl, false);
  w.Step();
}
}  // namespace

// Every way of leaving the level shown asks first when the grid holds unsaved changes; STAY
// keeps everything as it was, DISCARD leaves without saving (UNDO on the level brings the work
// back), SAVE saves and then leaves.
TEST(EditorUnsaved, LeavingALevelWithChangesAsksFirst) {
  SKIP_IF_DATA_DIR_FIXED();
  const std::string level0 = EditorWorld::Line({{kStart, "V_"}});
  const std::string level1 = EditorWorld::Line({{kStart, "H_"}});
  const std::string file = level0 + "\n" + level1 + "\n" + level0;
  const std::string edited = EditorWorld::Line({{kStart, "V_"}, {kStart - 11, "V_"}});
  enum class Way { Plus, Minus, Close, Escape, FileToggle };
  enum class Answer { Stay, Discard, Save };
  for (Way way : {Way::Plus, Way::Minus, Way::Close, Way::Escape, Way::FileToggle})
    for (Answer answer : {Answer::Stay, Answer::Discard, Answer::Save}) {
      SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << ", answer " << static_cast<int>(answer));
      EditorWorld w(file);
      const EditorScene::Handles& h = w.app->editor();
      const int level = way == Way::Minus ? 1 : 0;
      Vars::currentLevel = level;
      w.Open();
      if (level == 1) w.Put(kStart, "V");  // level 1 now reads as level0's line + one more
      w.Put(kStart - 11, "V");
      ASSERT_TRUE(w.ed->unsavedChanges());
      w.Step();
      EXPECT_EQ(h.unsavedMark->text, "UNSAVED");
      switch (way) {
        case Way::Plus: w.Click(h.plusButton); break;
        case Way::Minus: w.Click(h.minusButton); break;
        case Way::Close: w.Click(h.closeButton); break;
        case Way::Escape: PressKey(w, Key::Escape); break;
        case Way::FileToggle: w.Click(h.fileToggle); break;
      }
      ASSERT_TRUE(h.question->isShownInTree()) << "no question";
      EXPECT_EQ(w.ed->shownLevel(), level) << "nothing moves before the answer";
      EXPECT_FALSE(h.fileToggle->isOn);
      // The question takes every click: the grid under it does not open the palette.
      w.Click(w.ed->Cell(kStart - 22));
      EXPECT_FALSE(w.pal->sceneObject()->isShown());
      w.Click(answer == Answer::Stay ? h.questionStay : answer == Answer::Discard ? h.questionDiscard : h.questionSave);
      EXPECT_FALSE(h.question->isShownInTree());
      const bool left = answer != Answer::Stay;
      const bool closes = way == Way::Close || way == Way::Escape;
      EXPECT_EQ(w.ed->sceneObject()->isShown(), !(left && closes));
      if (way == Way::Plus || way == Way::Minus) { EXPECT_EQ(w.ed->shownLevel(), left ? (way == Way::Plus ? 1 : 0) : level); }
      if (way == Way::FileToggle) { EXPECT_EQ(h.fileToggle->isOn, left); }
      EXPECT_EQ(*w.Read(), answer == Answer::Save ? (level == 0 ? edited + "\n" + level1 + "\n" + level0
                                                                 : level0 + "\n" + edited + "\n" + level0)
                                                  : file);
      if (answer == Answer::Stay) {
        EXPECT_EQ(w.Cell(kStart - 11), "V_") << "stay keeps the grid";
        continue;
      }
      // Back on the level: discarded work is one UNDO away.
      if (!w.ed->sceneObject()->isShown()) w.Open();
      if (w.ed->shownLevel() != level) {
        Vars::currentLevel = level;
        w.ed->SetBtnForCLevel(level);
      }
      EXPECT_FALSE(w.ed->unsavedChanges());
      if (answer == Answer::Discard) {
        EXPECT_EQ(w.Cell(kStart - 11), "0");
        w.Click(h.undoButton);
        EXPECT_EQ(w.ed->GridLine(), edited);
      } else {
        EXPECT_EQ(w.ed->GridLine(), edited);
      }
    }
}

TEST(EditorUnsaved, NoQuestionWithoutChangesAndTheMarkFollowsTheGrid) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w(EditorWorld::Line({{kStart, "V_"}}) + "\n" + EditorWorld::Line({{kStart, "H_"}}));
  const EditorScene::Handles& h = w.app->editor();
  w.Open();
  w.Step();
  EXPECT_EQ(h.unsavedMark->text, "");
  w.Put(kStart - 11, "V");
  w.Step();
  EXPECT_EQ(h.unsavedMark->text, "UNSAVED");
  w.Click(h.undoButton);  // back to what the table holds: nothing unsaved
  EXPECT_EQ(h.unsavedMark->text, "");
  w.Click(h.plusButton);
  EXPECT_FALSE(h.question->isShownInTree());
  EXPECT_EQ(w.ed->shownLevel(), 1);
  // Ctrl+S saves.
  w.Put(kStart - 11, "V");
  PressKey(w, Key::S, true);
  EXPECT_EQ(*w.Read(), EditorWorld::Line({{kStart, "V_"}}) + "\n" + EditorWorld::Line({{kStart, "H_"}, {kStart - 11, "V_"}}));
  EXPECT_EQ(h.unsavedMark->text, "");
  w.Click(h.closeButton);
  EXPECT_FALSE(w.ed->sceneObject()->isShown());
}

// Escape steps back one layer at a time: the palette, then the editor; it never reaches the
// game (whose Escape at the menu quits) while the editor takes it.
TEST(EditorUnsaved, EscapeClosesThePaletteThenTheEditor) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w;
  const EditorScene::Handles& h = w.app->editor();
  w.Open();
  w.Click(w.ed->Cell(kStart));
  ASSERT_TRUE(w.pal->sceneObject()->isShown());
  for (int press = 0; press < 2; ++press) {
    Input::QueueKey(Key::Escape, true);
    w.Step();
    EXPECT_FALSE(Input::KeyPressed(Key::Escape)) << "the press reaches what runs after the editor";
    Input::QueueKey(Key::Escape, false);
    w.Step();
    EXPECT_FALSE(w.pal->sceneObject()->isShown());
    EXPECT_EQ(w.ed->sceneObject()->isShown(), press == 0);
  }
  EXPECT_FALSE(h.question->isShownInTree()) << "nothing to save: no question";
}

// ---------------------------------------------------------------------------------------------
// The game and the editor

TEST(EditorGame, TheToggleRebuildsTheLevelFromTheFile) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w(EditorWorld::Line({{kStart, "V_"}, {kStart - 11, "V_GateSquare"}, {kStart - 22, "V_"}}));
  w.Step(20);
  size_t builtIn = SceneObject::FindAllWithTag("3DEL").size();
  // The file's level has three elements; the built-in one needs more, or the counts below could
  // not tell the two apart.
  ASSERT_GT(builtIn, 3u);
  w.Open();
  Toggle* toggle = w.app->editor().fileToggle;
  w.Click(toggle);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(Vars::customdata);
  w.Step(20);
  EXPECT_EQ(SceneObject::FindAllWithTag("3DEL").size(), 3u);
  EXPECT_EQ(GameController::gc->Portals.size(), 1u);
  // This compares the pointers, so an equal copy of the table would not pass.
  EXPECT_EQ(GameController::levels, EditorController::levels) << "the game shares the editor's table";
  // A save changes the game's table in place.
  w.Put(kStart - 33, "V");
  ASSERT_TRUE(w.ed->SaveMap());
  // Nothing reloads between the save and this check, so the new line can only be here through the
  // shared table.
  EXPECT_EQ(GameController::levels->at(0), EditorWorld::Line({{kStart, "V_"}, {kStart - 11, "V_GateSquare"},
                                                               {kStart - 22, "V_"}, {kStart - 33, "V_"}}));
  w.Click(toggle);
  EXPECT_FALSE(Vars::customdata);
  w.Step(20);
  EXPECT_EQ(SceneObject::FindAllWithTag("3DEL").size(), builtIn);
}

// The open editor covers the game: a click beside the cells (the margin, the gap between rows)
// does not start the run behind it.
TEST(EditorGame, ClicksBesideTheCellsStayInTheEditor) {
  SKIP_IF_DATA_DIR_FIXED();
  for (int where = 0; where < 2; ++where) {
    EditorWorld w;
    w.Open();
    const Rect row = LayoutRect::Of(w.ed->Cell(11 * 10))->screenRect();  // the first cell of row 10
    const Rect next = LayoutRect::Of(w.ed->Cell(11 * 11))->screenRect();  // the one below it
    const Vector2 p = where == 0 ? Vector2(row.xMin() * 0.5f, row.center().y)
                                 : Vector2(row.center().x, 0.5f * (row.yMin() + next.yMax()));
    SCOPED_TRACE(testing::Message() << "click at (" << p.x << ", " << p.y << ")");
    w.ClickAt(p);
    w.Step(10);
    EXPECT_FALSE(MainObjMovement::mom->startmove()) << "the run started behind the editor";
    EXPECT_TRUE(w.ed->sceneObject()->isShownInTree());
  }
}

TEST(EditorGame, PlaySavesAndStartsTheLevelOnTheGrid) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w;
  w.Open();
  w.Put(kStart, "V");
  w.Put(kStart - 11, "V");
  w.Put(kStart - 11, "GateSquare");
  w.Put(kStart - 22, "V");
  LogCapture cap;
  w.Click(w.app->editor().playButton);
  w.Step(40);
  EXPECT_EQ(*w.Read(), EditorWorld::Line({{kStart, "V_"}, {kStart - 11, "V_GateSquare"}, {kStart - 22, "V_"}}));
  EXPECT_TRUE(Vars::customdata);
  EXPECT_TRUE(w.app->editor().fileToggle->isOn);
  EXPECT_FALSE(w.ed->sceneObject()->isShownInTree());
  EXPECT_TRUE(cap.Contains("play-test level 1: 3 elements, 1 gates"));
  EXPECT_TRUE(MainObjMovement::mom->startmove());
}

TEST(EditorGame, UnsavedEditsSurviveTheGameRereadingTheFile) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w(EditorWorld::Line({{kStart, "V_"}}));
  w.Open();
  w.Click(w.app->editor().fileToggle);
  w.Put(kStart - 11, "V");
  // The file still has only the start cell, so refilling the grid from it here would wipe the edit
  // made above.
  GameController::gc->ReadData();  // as every level start does while the file is played
  EXPECT_EQ(w.Cell(kStart - 11), "V_");
}

// ---------------------------------------------------------------------------------------------
// Checking as the designer builds

namespace {
std::set<int> Marked(EditorWorld& w) {
  std::set<int> cells;
  for (int i = 0; i < w.ed->CellCount(); ++i)
    if (ElementControll::Child(w.ed->Cell(i), "ProblemMark")) cells.insert(i);
  return cells;
}
}  // namespace

// SAVE runs check-levels' own check on the grid (a gate without an element too, which the file
// never sees), says the first problem in the status line and marks every cell at fault; the
// level is saved all the same.
TEST(EditorCheck, SaveNamesTheProblemsAndMarksTheirCells) {
  SKIP_IF_DATA_DIR_FIXED();
  struct Case {
    const char* fault;
    std::vector<std::pair<int, std::string>> puts;  // cell, palette entry
    std::set<int> marked;
    std::string message;
  } cases[] = {
      {"clean", {{kStart, "V"}, {kStart - 11, "V"}, {kStart - 11, "GateSquare"}, {kStart - 22, "V"}}, {},
       "saved as level 1 of 1; no problems"},
      {"gate on a curve", {{kStart, "V"}, {kStart - 11, "TR"}, {kStart - 11, "GateSquare"}, {kStart - 10, "H"}},
       {kStart - 11},
       "saved as level 1 of 1; 2 problems, first row 20 column 6 (cell 214): gate \"GateSquare\" on a curve: only "
       "straight pieces carry gates"},
      {"gate on an empty cell", {{kStart, "V"}, {kStart - 11, "V"}, {kStart - 11, "GateSquare"}, {kStart - 22, "V"}, {kStart - 33, "GateOctagon"}},
       {kStart - 33},
       "saved as level 1 of 1; 1 problem: row 18 column 6 (cell 192): gate \"GateOctagon\" on an empty cell places "
       "nothing (it is saved as \"0\"; put a straight under it)"},
      {"gate on the last path cell", {{kStart, "V"}, {kStart - 11, "V"}, {kStart - 11, "GateSquare"}}, {kStart - 11},
       "saved as level 1 of 1; 1 problem: row 20 column 6 (cell 214): gate \"GateSquare\" on the last path cell: a "
       "straight must follow it (its plus and the crowns land there)"},
      {"a piece off the path", {{kStart, "V"}, {kStart - 11, "V"}, {kStart - 11, "GateSquare"}, {kStart - 22, "V"}, {kStart - 40, "H"}},
       {kStart - 22, kStart - 40}, "saved as level 1 of 1; 2 problems, first row 19 column 6 (cell 203): \"V\" leads the path up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    EditorWorld w;
    w.Open();
    for (auto& [cell, entry] : c.puts) w.Put(cell, entry);
    w.Click(w.app->editor().saveButton);
    w.Step();
    EXPECT_EQ(w.message().substr(0, c.message.size()), c.message);
    EXPECT_EQ(Marked(w), c.marked);
    EXPECT_TRUE(w.Read()) << "a level with problems is saved all the same";
  }
}

TEST(EditorCheck, MarksFollowTheFixAndLeaveWithTheLevel) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w;
  w.Open();
  w.Put(kStart, "V");
  w.Put(kStart - 11, "V");
  w.Put(kStart - 11, "GateSquare");
  w.Click(w.app->editor().saveButton);
  w.Step();
  EXPECT_EQ(Marked(w), std::set<int>{kStart - 11});
  w.Put(kStart - 22, "V");  // a straight after the gate: fixed
  w.Step(2);
  EXPECT_EQ(Marked(w), std::set<int>{});
  EXPECT_EQ(w.message(), "no problems left");
  w.Put(kStart - 22, "TL");  // a curve after it: wrong again
  w.Step(2);
  EXPECT_EQ(Marked(w), std::set<int>{kStart - 11});
  w.Click(w.app->editor().saveButton);
  w.Click(w.app->editor().plusButton);
  w.Step();
  EXPECT_EQ(w.ed->shownLevel(), 1);
  EXPECT_EQ(Marked(w), std::set<int>{}) << "another level shows no marks until it is checked";
}

// ---------------------------------------------------------------------------------------------
// Play and come back

namespace {
// Steps until `done` or `seconds` of game time have gone.
template <class F>
bool StepUntil(EditorWorld& w, F done, float seconds = 20) {
  for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) w.Step();
  return done();
}
}  // namespace

// PLAY leaves the screen to the level: no level map, no side buttons, no tutorial hand; after the
// crash "back to editor" opens the editor on the level played, and RESTART restarts that level,
// the table's last one too.
TEST(EditorPlayTest, PlayHidesTheMenuAndComesBackToTheSameLevel) {
  SKIP_IF_DATA_DIR_FIXED();
  const std::string first = EditorWorld::Line({{kStart, "V_"}, {kStart - 11, "V_GateSquare"}, {kStart - 22, "V_"}});
  for (int played : {0, 1}) {
    SCOPED_TRACE("level " + std::to_string(played + 1));
    EditorWorld w(first + "\n" + first);
    UIController* ui = UIController::uic;
    const EditorScene::Handles& h = w.app->editor();
    w.Step(30);  // the first level is built and its path ordered
    Vars::currentLevel = played;
    w.Open();
    w.Click(h.playButton);
    w.Step(20);
    EXPECT_FALSE(ui->levelParent->sceneObject()->isShownInTree()) << "the level map stays up";
    EXPECT_FALSE(ui->btnSideAds->isShownInTree());
    EXPECT_FALSE(ui->btnSideShop->isShownInTree());
    EXPECT_TRUE(ui->gatesParent->sceneObject()->isShownInTree());
    EXPECT_FALSE(TutorialSwipe::Wanted());
    // Nobody cuts: the block meets the first wall.
    ASSERT_TRUE(StepUntil(w, [&] { return ui->panelCollision->isShownInTree(); }));
    EXPECT_TRUE(h.backFromCollision->IsInteractable());
    w.Click(w.app->scene().restartButton);
    w.Step(20);
    EXPECT_EQ(Vars::currentLevel, played) << "RESTART restarts the level played";
    EXPECT_TRUE(ui->btn_start->isShownInTree());
    w.Click(w.app->scene().startButton);
    w.Step(5);
    if (GameController::gc->tutorialActive) w.ClickAt({5, 5});  // the first level's pause: a tap goes on
    ASSERT_TRUE(StepUntil(w, [&] { return ui->panelCollision->isShownInTree(); }));
    w.Click(h.backFromCollision);
    w.Step(20);
    EXPECT_TRUE(w.ed->sceneObject()->isShownInTree());
    EXPECT_EQ(w.ed->shownLevel(), played);
    EXPECT_EQ(Vars::currentLevel, played);
    EXPECT_EQ(h.levelInput->text, std::to_string(played + 1));
    EXPECT_FALSE(ui->panelCollision->isShownInTree());
    for (auto& b : h.editor->backButtons) EXPECT_FALSE(b->isShown()) << "hidden again until the next PLAY";
  }
}

// ---------------------------------------------------------------------------------------------
// Sharing a level

// COPY LEVEL puts the shown level's code on the clipboard; pasted into the PASTE field (on
// another level here) it lays the same cells on the grid, unsaved and undoable; a bad or damaged
// code says so and changes nothing.
TEST(EditorShare, CopyLevelAndPasteItElsewhere) {
  SKIP_IF_DATA_DIR_FIXED();
  const std::string level = EditorWorld::Line({{kStart, "V_"}, {kStart - 11, "V_GateSquare"}, {kStart - 22, "V_"}});
  EditorWorld w(level + "\n" + EditorWorld::Line({}));
  const EditorScene::Handles& h = w.app->editor();
  w.Open();
  w.Click(h.copyCodeButton);
  const std::string code = Clipboard::current().GetText();
  ASSERT_EQ(code.rfind("cm1", 0), 0u) << w.message();
  EXPECT_NE(w.message().find("copied the code of level 1"), std::string::npos) << w.message();
  w.Click(h.plusButton);
  ASSERT_EQ(w.ed->shownLevel(), 1);
  auto paste = [&](const std::string& text) {
    Clipboard::current().SetText(text);
    w.Click(h.pasteInput);
    Input::QueueKey(Key::LeftControl, true);
    Input::QueueKey(Key::V, true);
    w.Step();
    Input::QueueKey(Key::V, false);
    Input::QueueKey(Key::LeftControl, false);
    Input::QueueKey(Key::Return, true);
    w.Step();
    Input::QueueKey(Key::Return, false);
    w.Step();
  };
  for (const std::string& bad : {std::string("nonsense"), code.substr(0, code.size() - 1) + (code.back() == 'A' ? "B" : "A")}) {
    paste(bad);
    EXPECT_EQ(w.ed->GridLine(), EditorWorld::Line({})) << bad;
    EXPECT_NE(w.message().find("nothing changed"), std::string::npos) << w.message();
    EXPECT_EQ(h.pasteInput->text, "");
  }
  paste(code);
  EXPECT_EQ(w.ed->GridLine(), level);
  EXPECT_TRUE(w.ed->unsavedChanges());
  EXPECT_EQ(h.pasteInput->text, "") << "the field is ready for the next code";
  w.Click(h.undoButton);
  EXPECT_EQ(w.ed->GridLine(), EditorWorld::Line({}));
}

// The level and speed fields: focus selects the whole text (the first key replaces it, Ctrl+A
// selects it again), a caret follows the text, and a refused value goes back to the current one
// with the reason in the status line.
TEST(EditorFields, FocusSelectsAllAndARefusedValueReverts) {
  SKIP_IF_DATA_DIR_FIXED();
  EditorWorld w("V_\nH_");
  const EditorScene::Handles& h = w.app->editor();
  w.Open();
  auto type = [&](const std::string& t) {
    Input::QueueText(t);
    w.Step();
  };
  auto key = [&](Key k, bool ctrl = false) { PressKey(w, k, ctrl); };
  InputField* speed = h.speedInput;
  w.Click(speed);
  EXPECT_TRUE(speed->isFocused());
  EXPECT_TRUE(speed->allSelected());
  EXPECT_TRUE(speed->focusGraphic->enabled());
  EXPECT_TRUE(speed->selectionGraphic->enabled());
  type("8");
  EXPECT_EQ(speed->text, "8") << "the first key replaces the selected text";
  w.Step();
  EXPECT_EQ(speed->textWidget->text, "8|") << "a caret after the text";
  type("0");
  key(Key::A, true);
  EXPECT_TRUE(speed->allSelected());
  type("7");
  key(Key::Return);
  EXPECT_FALSE(speed->isFocused());
  EXPECT_EQ(Vars::movementSpeed, 7.0f);
  EXPECT_EQ(speed->textWidget->text, "7");
  // Refused: out of range, and not a number; the field shows the speed in force again.
  for (const char* bad : {"500", "-"}) {
    SCOPED_TRACE(bad);
    w.Click(speed);
    type(bad);
    key(Key::Return);
    EXPECT_EQ(speed->text, "7");
    EXPECT_EQ(Vars::movementSpeed, 7.0f);
    EXPECT_NE(w.message().find("speed"), std::string::npos) << w.message();
  }
  InputField* level = h.levelInput;
  w.Click(level);
  type("0");
  key(Key::Return);
  EXPECT_EQ(level->text, "1") << "there is no level 0: back to the level shown";
  EXPECT_NE(w.message().find("out of range"), std::string::npos) << w.message();
  EXPECT_FALSE(h.message->wrap) << "the status line stays one line";
}
