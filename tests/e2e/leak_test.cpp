// The game in a window under LeakSanitizer: the session bus library's block kept to the end is
// excused by a suppression of that library alone, so what is left in the report is never its.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/e2e/NeedsDisplay.h"
#include "tests/e2e/WindowDriver.h"

namespace cm::window {
namespace {

TEST(Leaks, OnlyTheSessionBusLibraryIsExcused) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "needs a build with the sanitizers";
#endif
  CM_SKIP_WITHOUT_DISPLAY();
  const fs::path dir = fs::temp_directory_path() / ("carvemoor-leaks-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path log = dir / "log.txt";
  GameProcess game({"--frames", "30", "--no-vsync"}, log, dir,
                   {{"ASAN_OPTIONS", "detect_leaks=1"},
                    {"LSAN_OPTIONS", "print_suppressions=1"},
                    {"CARVEMOOR_DATA_DIR", (dir / "data").string()}});
  ASSERT_TRUE(game.started());
  game.Wait(120);
  const std::string text = ReadFile(log);
  const size_t used = text.find("Suppressions used:");
  ASSERT_NE(used, std::string::npos) << text.substr(0, 3000);
  EXPECT_NE(text.find("libdbus-1.so", used), std::string::npos) << text.substr(used, 400);
  // Every leak still reported is another's: no frame of its stack is in the library.
  std::istringstream lines(text.substr(0, used));
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.find("libdbus"), std::string::npos) << line;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace cm::window
