/*
 * Turns one line of a level table file into a level code: the number is checked first, then the
 * file is read and parsed, the line looked up and encoded. Each failure prints its reason to
 * stderr and returns 2, so stdout carries nothing but the code.
 */
#include "app/LevelCodeCommand.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "game/LevelCode.h"
#include "game/LevelTable.h"
#include "platform/core/Log.h"
#include "platform/core/Storage.h"

namespace cm {

int LevelCodeCommand::Main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: carvemoor level-code FILE LEVEL   (LEVEL counted from 1)\n");
    return 2;
  }
  const std::string file = argv[1], number = argv[2];
  int level = 0;
  auto [end, err] = std::from_chars(number.data(), number.data() + number.size(), level);
  // from_chars stops at the first character it cannot use, so the end test refuses 3x; a number
  // too large for int comes back as an error.
  if (number.empty() || err != std::errc() || end != number.data() + number.size() || level < 1) {
    std::fprintf(stderr, "carvemoor level-code: LEVEL \"%s\" is not a level number (1, 2, ...)\n", Log::Escape(number).c_str());
    return 2;
  }
  std::string error;
  std::optional<std::string> text = Storage::ReadAllText(file, &error);
  if (!text) {
    std::fprintf(stderr, "carvemoor level-code: %s\n", Log::Escape(error).c_str());
    return 2;
  }
  std::shared_ptr<LevelTable> table = LevelTable::Parse(*text);
  // Keys count from 0: LEVEL 1 looks up key 0.
  auto line = table->find(level - 1);
  if (line == table->end()) {
    std::fprintf(stderr, "carvemoor level-code: %s has %zu levels, no level %d\n", Log::Escape(file).c_str(), table->size(),
                 level);
    return 2;
  }
  LevelCode::Result code = LevelCode::Encode(line->second);
  if (!code.value) {
    std::fprintf(stderr, "carvemoor level-code: level %d: %s\n", level, Log::Escape(code.error).c_str());
    return 2;
  }
  std::printf("%s\n", code.value->c_str());
  return 0;
}

}  // namespace cm
