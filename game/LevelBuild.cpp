/*
 * Fills the shared GameController::levels and builds the current level from it in routines spread
 * over several frames. ReadData picks the source and TakeTable keeps the last parsed table for
 * reuse. Create3DEnvironment then clears the old level, places elements and gates in cell order,
 * and starts LateCall, which puts them in path order. The table and maxlevelfromdefault must be
 * set before a build starts, because LevelToBuild chooses the level from both.
 */
#include "game/LevelBuild.h"

#include "game/ControllerCalls.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Storage.h"

namespace cm {

// ---------------------------------------------------------------------------------------------
// Level table

void LevelBuild::ReadData(GameController& game) {
  if (!Vars::customdata) {
    std::optional<std::string> text = Resources::LoadText("Editor/LevelPath");
    if (!text) Log::Error("Level table resource \"Editor/LevelPath\" is missing; building one empty level");
    ProcessGameDataFromString(game, text.value_or(""));
    // ProcessGameDataFromString has already set the limits and started a build; going on would
    // start a second one.
    return;
  }
  auto& levels = GameController::levels;
  if (GameController::loadCustomData) {
    // A table from this loader bypasses TakeTable and its cache, so its lines are checked on every
    // call.
    levels = GameController::loadCustomData();
    // A loader may return null; an empty table stands in, because levels is dereferenced below.
    if (!levels) levels = LevelTable::Parse("");
    for (auto& [level, line] : *levels)
      for (const std::string& p : LevelTable::CheckLine(level, line)) Log::Warning(p);
  } else {
    std::string path = Storage::persistentDataPath() + "/LevelData.txt";
    Log::Info(path);
    std::string error;
    std::optional<std::string> text = Storage::ReadAllText(path, &error);
    if (!text) Log::Error("Level table file cannot be read (" + error + "); building one empty level");
    TakeTable(text.value_or(""));
    Vars::MaxLevel = static_cast<int>(levels->size()) - 1;
  }
  game.maxlevelfromdefault = static_cast<int>(levels->size()) - 1;
  game.StartRoutine(Create3DEnvironment(game));
}

void LevelBuild::ProcessGameDataFromString(GameController& game, const std::string& mapText) {
  TakeTable(mapText);
  game.maxlevelfromdefault = Vars::MaxLevel = static_cast<int>(GameController::levels->size()) - 1;
  GameController::gate = 0;
  game.StartRoutine(Create3DEnvironment(game));
}

void LevelBuild::TakeTable(const std::string& text) {
  // Every level build reads the table again; the same text (the built-in table, a file nobody
  // changed) is parsed and checked only the first time, so a table of a million lines costs
  // its parse once rather than at every level.
  if (!parsedTable_ || text != parsedText_) {
    parsedTable_ = LevelTable::Parse(text);
    parsedText_ = text;
    for (auto& [level, line] : *parsedTable_)
      for (const std::string& p : LevelTable::CheckLine(level, line)) Log::Warning(p);
  }
  // The pointer is shared, not the contents copied, so a change made through levels also changes
  // the cached table.
  GameController::levels = parsedTable_;
}

int LevelBuild::LevelToBuild(const GameController& game) const {
  const auto& levels = GameController::levels;
  int level = Vars::currentLevel;
  // Running past the last level wraps to 0 without a log line: with a highest level of 29, level
  // 30 becomes 0. A number missing from the table, such as a negative one, is logged below.
  if (level > game.maxlevelfromdefault) level = 0;
  if (!levels || !levels->count(level)) {
    Log::Error("Level " + std::to_string(level) + " is not in the level table; building level 0");
    level = 0;
  }
  return level;
}

std::string LevelBuild::CurrentLevelLine(const GameController& game) const {
  const auto& levels = GameController::levels;
  int level = LevelToBuild(game);
  // The placeholder iterator for a null table is never compared, since the next line tests levels
  // first.
  auto it = levels ? levels->find(level) : LevelTable::iterator();
  if (!levels || it == levels->end()) return "";
  return it->second;
}

// ---------------------------------------------------------------------------------------------
// Level build

Routine LevelBuild::Create3DEnvironment(GameController& game) {
  // The number is taken before the first wait, so starting another build at once outdates this
  // one.
  int build = ++buildGeneration_;
  game.lvlobj = 0;
  game.StartGameOld();
  for (SceneObject* e : SceneObject::FindAllWithTag("3DEL")) SceneObject::Destroy(e);
  co_await EndOfFrame{};
  if (build != buildGeneration_) co_return;  // a newer build has taken over

  // Cleared only after the check above, so an overtaken build cannot empty the lists a newer one
  // is filling.
  game.pathobj.clear();
  int level = LevelToBuild(game);
  std::string line = CurrentLevelLine(game);
  std::vector<std::string> cells = LevelTable::Cells(line);
  game.Portals.clear();
  TemplateStore& templates = Engine::current().templates();
  for (size_t i = 0; i < cells.size(); ++i) {
    std::optional<LevelTable::Cell> cell = LevelTable::ReadCell(static_cast<int>(i), cells[i]);
    if (!cell) continue;
    std::string at = "level " + std::to_string(level) + ", cell " + std::to_string(i) + " " + LevelTable::Quote(cells[i]);
    SceneObject* tmpl = templates.Load("3dEl/" + cell->templateName);
    if (!tmpl) {
      Log::Error(at + ": no element template \"3dEl/" + cell->templateName + "\"; nothing is placed");
      continue;
    }
    SceneObject* e = SceneObject::CopyTemplate(tmpl, game.environment ? game.environment->transform() : nullptr);
    e->transform()->setRotation(Quaternion::Euler(0, cell->yaw, 0));
    // Rotation and position are set after parenting and as world values, so the environment's own
    // pose does not shift the element.
    e->transform()->setPosition(cell->position);
    e->name = cell->templateName;
    if (!cell->gateText.empty()) {
      // Tested here, before CreatePortal would notice, so that the message can name the level and
      // cell. The element itself stays on the path without a gate.
      if (cell->gateText != "S" && !templates.Load("Portals/" + cell->gateText))
        Log::Error(at + ": no gate template \"Portals/" + cell->gateText + "\"; the element has no gate");
      else
        game.CreatePortal(e, cell->gateText);
    }
    game.pathobj.push_back(e);
  }
  if (!game.LaneParent) game.CreateLaneParent();
  game.environmentcreated = true;
  game.StartRoutine(LateCall(game, build));
}

Routine LevelBuild::LateCall(GameController& game, int build) {
  co_await WaitSeconds{0.1f};
  if (build != buildGeneration_) co_return;
  if (MainObjMovement::mom) MainObjMovement::mom->PopulateList();
  co_await EndOfFrame{};
  if (build != buildGeneration_) co_return;
  // The order matters: SortPortals needs the points PopulateList prepared, and RotatePortals needs
  // path neighbours next to each other in pathobj. In cell order, the element before a gate in the
  // list need not be the one the block comes from.
  game.SortPortals();
  game.RotatePortals();
  game.CreateLaneParent();
  // A level started at once (StartGame, ContinueGame, a play-test) is running: its gate strip,
  // not the level map with its side buttons.
  if (MainObjMovement::mom && MainObjMovement::mom->startmove())
    GameHooks::Call(GameHooks::ShowGates);
  else
    GameHooks::Call(GameHooks::ShowLevel);
}

}  // namespace cm
