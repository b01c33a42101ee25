// libFuzzer target: any text as a level table. The table splits into levels numbered from 0, each
// without a line feed; every cell reads as an element or as nothing, at a finite place; the line
// check names its problems by the file's line (level + 1). Nothing may crash or throw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/LevelTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto table = cm::LevelTable::Parse(text);
  if (!table || table->empty()) std::abort();
  int expected = 0;
  for (const auto& [level, line] : *table) {
    if (level != expected++) std::abort();
    if (line.find('\n') != std::string::npos) std::abort();
    for (const std::string& problem : cm::LevelTable::CheckLine(level, line))
      if (problem.find("level table line " + std::to_string(level + 1)) != 0) std::abort();
    std::vector<std::string> cells = cm::LevelTable::Cells(line);
    if (cells.empty()) std::abort();
    for (size_t i = 0; i < cells.size(); ++i) {
      if (auto c = cm::LevelTable::ReadCell(static_cast<int>(i), cells[i])) {
        if (!std::isfinite(c->position.x) || !std::isfinite(c->position.z)) std::abort();
        if (c->templateName.empty()) std::abort();
      }
    }
  }
  return 0;
}
