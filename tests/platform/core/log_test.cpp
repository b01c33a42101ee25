#include <gtest/gtest.h>

#include "platform/core/Log.h"

using namespace cm;

// Text from a file reaches the log; no byte of it may drive the terminal or split the line.
TEST(Log, ControlBytesReachLinesAsHexEscapes) {
  struct Row {
    std::string in, out;
  } rows[] = {
      {"V_Square", "V_Square"},
      {"V_\x1b[2JSquare", "V_\\x1b[2JSquare"},
      {"bell\a", "bell\\x07"},
      {std::string("nul\0cut", 7), "nul\\x00cut"},
      {"cr\r\nlf\ttab\x7f", "cr\\x0d\\x0alf\\x09tab\\x7f"},
      {"<color=white>level </color>", "<color=white>level </color>"},
      {"Ébène ✂ \xff\x80", "Ébène ✂ \xff\x80"},  // bytes above 0x7f are not control bytes
      {"back\\slash", "back\\slash"},
  };
  for (const Row& r : rows) {
    LogCapture cap;
    Log::SetEcho(false);
    Log::Warning(r.in);
    Log::SetEcho(true);
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0].text, r.out);
    EXPECT_EQ(Log::Escape(r.in), r.out);
  }
}

TEST(Log, AnOverlongTextKeepsItsHeadAndTailAndSaysHowMuchWasLeftOut) {
  LogCapture cap;
  Log::SetEcho(false);
  const std::string cell(10 << 20, 'Z');
  Log::Error("cell \"" + cell + "\": not an element code");
  Log::Error(std::string(Log::kMaxLine, 'a'));
  Log::SetEcho(true);
  ASSERT_EQ(cap.lines().size(), 2u);
  const size_t half = Log::kMaxLine / 2, total = cell.size() + 28;
  EXPECT_EQ(cap.lines()[0].text, "cell \"" + std::string(half - 6, 'Z') + " ... (" + std::to_string(total - 2 * half) +
                                     " bytes left out) ... " + std::string(half - 22, 'Z') + "\": not an element code");
  EXPECT_EQ(cap.lines()[1].text, std::string(Log::kMaxLine, 'a'));  // at the limit: whole
}
