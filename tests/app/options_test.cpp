// The command line: values that would overflow a count or run for hours are refused by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace cm {
namespace {

// Takes the arguments by value because Parse wants writable char pointers. The program's name goes
// in first, as argv[0], and the pointers are gathered only after that, since the insertion can
// move the strings.
std::optional<Options> ParseArgs(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "carvemoor");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return Options::Parse(static_cast<int>(argv.size()), argv.data(), error);
}

// The command line of a table row, for the failure trace.
std::string Joined(const std::vector<std::string>& args) {
  std::string joined;
  for (const std::string& a : args) joined += a + " ";
  return joined;
}

// Limits are tested from both sides: 0.001 passes and 0.0009 does not, 4194304 frames pass and
// 4194305 do not. Other rows aim at overflow: 1e40 is beyond a float, 4294967296 is one past 32
// unsigned bits, and 65536x65536 has 2^32 pixels.
TEST(Options, OutOfRangeValuesAreRefusedWithTheFlagAndTheValue) {
  struct Row {
    std::vector<std::string> args;
    const char* message;  ///< expected in the error; nullptr: accepted
  } rows[] = {
      {{"--fixed-dt", "0.001"}, nullptr},
      {{"--fixed-dt", "1"}, nullptr},
      {{"--fixed-dt", "1e-9"}, "--fixed-dt: not a frame time in [0.001, 1] seconds"},
      {{"--fixed-dt", "0.0009"}, "--fixed-dt: not a frame time in [0.001, 1] seconds"},
      {{"--fixed-dt", "0"}, "--fixed-dt: not a frame time"},
      {{"--fixed-dt", "nan"}, "--fixed-dt: not a frame time"},
      {{"--fixed-dt", "inf"}, "--fixed-dt: not a frame time"},
      {{"--fixed-dt", "1e40"}, "--fixed-dt: not a frame time"},
      {{"--frames", "4194304"}, nullptr},
      {{"--frames", "4194305"}, "--frames: more than 4194304 frames"},
      {{"--frames", "99999999999999"}, "--frames: not a frame count: 99999999999999"},
      {{"--frames", "-1"}, "--frames: not a frame count"},
      {{"--screenshot-after", "9999999", "x.png"}, "--screenshot-after: not a frame count"},
      {{"--window", "16384x64"}, nullptr},
      {{"--window", "65536x65536"}, "--window: not a size"},
      {{"--window", "100000x100000"}, "--window: not a size"},
      {{"--levels", "0"}, "--levels: not a level count"},
      {{"--seed", "4294967296"}, "--seed: not a number"},
      {{"--fixed-dt"}, "--fixed-dt needs a value"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Joined(r.args));
    std::string error;
    auto o = ParseArgs(r.args, error);
    if (!r.message) {
      EXPECT_TRUE(o.has_value()) << error;
      continue;
    }
    EXPECT_FALSE(o.has_value());
    // Searched as a part of the error, so a row may give just the beginning of the message.
    EXPECT_NE(error.find(r.message), std::string::npos) << error;
    // A row with a flag and no value, such as a lone --fixed-dt, has only the flag to look for.
    EXPECT_NE(error.find(r.args.size() > 1 ? r.args[1] : r.args[0]), std::string::npos) << error;  // the value
  }
}

// --screenshot-on EVENT[:N][+K] FILE: the event, its ordinal and the frames after it.
TEST(Options, ScreenshotOnAnEventReadsItsOrdinalAndDelay) {
  // Count and delay are compared only in accepted rows; the zeros beside a nullptr event are never
  // read. Without a suffix the count is 1 and the delay 0, while "cut:3+20" gives 3 and 20.
  struct Row {
    std::vector<std::string> args;
    const char* event;  ///< nullptr: refused
    int count, delay;
  } rows[] = {
      {{"--screenshot-on", "cut", "a.png"}, "cut", 1, 0},
      {{"--screenshot-on", "cut:3+20", "a.png"}, "cut", 3, 20},
      {{"--screenshot-on", "result+90", "a.png"}, "result", 1, 90},
      {{"--screenshot-on", "crash:2", "a.png"}, "crash", 2, 0},
      {{"--screenshot-on", "cuts", "a.png"}, nullptr, 0, 0},
      {{"--screenshot-on", "cut:0", "a.png"}, nullptr, 0, 0},
      {{"--screenshot-on", "cut+-1", "a.png"}, nullptr, 0, 0},
      {{"--screenshot-on", "cut+x", "a.png"}, nullptr, 0, 0},
      {{"--screenshot-on", "cut"}, nullptr, 0, 0},
      {{"--screenshot-on", "cut", "a.png", "--screenshot-after", "5", "b.png"}, nullptr, 0, 0},
  };
  // The refused rows cover an unknown event, an ordinal of 0, a negative or non-numeric delay, a
  // missing file, and both screenshot flags on one command line.
  for (const Row& r : rows) {
    SCOPED_TRACE(Joined(r.args));
    std::string error;
    auto o = ParseArgs(r.args, error);
    if (!r.event) {
      EXPECT_FALSE(o.has_value());
      // Only the shared prefix is required, so when the two flags clash the error may name either
      // one.
      EXPECT_NE(error.find("--screenshot-"), std::string::npos) << error;
      continue;
    }
    // Has to be an ASSERT: the lines below dereference the result.
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_EQ(o->screenshotOn, r.event);
    EXPECT_EQ(o->screenshotOnCount, r.count);
    EXPECT_EQ(o->screenshotOnDelay, r.delay);
    EXPECT_EQ(o->screenshotPath, "a.png");
    EXPECT_TRUE(o->takesShot());
  }
}

}  // namespace
}  // namespace cm
