// libFuzzer target: any text as a level table. The table splits into lines numbered from 0, each
// without a line feed; every cell reads as an element or as nothing, at a finite place; the line
// check names its problems. Nothing may crash or throw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/GameController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto table = cm::GameController::ParseLevelTable(text);
  if (!table || table->empty()) std::abort();
  int expected = 0;
  for (const auto& [level, line] : *table) {
    if (level != expected++) std::abort();
    if (line.find('\n') != std::string::npos) std::abort();
    for (const std::string& problem : cm::GameController::CheckLevelLine(level, line))
      if (problem.find("level table line " + std::to_string(level)) != 0) std::abort();
    int index = 0;
    size_t start = 0;
    for (;;) {
      size_t comma = line.find(',', start);
      std::string cell = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (auto c = cm::GameController::ReadCell(index, cell)) {
        if (!std::isfinite(c->position.x) || !std::isfinite(c->position.z)) std::abort();
        if (c->templateName.empty()) std::abort();
      }
      ++index;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return 0;
}
