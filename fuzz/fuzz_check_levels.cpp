// libFuzzer target: any text as the level table `check-levels` reads. Every problem it lists names
// a level of the table and a cell of that level's line (or the start cell, or the level as a
// whole), says what is wrong and formats as a line about that level ending in that reason.
// Nothing may crash or throw.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LevelCheck.h"
#include "content/EditorScene.h"
#include "content/GameScene.h"
#include "game/LevelTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> gates = cm::GameScene::GateNames();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto table = cm::LevelTable::Parse(text);
  for (const cm::LevelCheck::Problem& p : cm::LevelCheck::Check(text, gates)) {
    const auto level = table->find(p.level);
    if (level == table->end() || p.what.empty()) std::abort();
    const int cells = static_cast<int>(cm::LevelTable::Cells(level->second).size());
    if (p.cell < -1 || p.cell >= std::max(cells, cm::EditorScene::kStartCell + 1)) std::abort();
    const std::string line = cm::LevelCheck::Format(p), reason = ": " + p.what;
    if (line.rfind("level ", 0) != 0 || line.size() < reason.size() ||
        line.compare(line.size() - reason.size(), reason.size(), reason) != 0)
      std::abort();
  }
  return 0;
}
