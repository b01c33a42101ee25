/*
 * Turns the command line into an Options value, builds the help text and names the progress file.
 * Parse walks argv once, writing each flag into a local Options; a value that fails its check
 * returns nothing at once, so a half-filled result does not reach the caller. Rules between flags
 * are checked after the walk, which makes them independent of flag order. The number and event
 * helpers report only success or failure, and Parse words the message.
 */
#include "app/Options.h"

#include "app/GameEvents.h"
#include "game/LevelCode.h"
#include "game/Progress.h"
#include "platform/core/Log.h"
#include "platform/core/Storage.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace cm {

namespace {
// True only when the whole of s is one number that fits T. from_chars skips no spaces and takes no
// plus sign, and a minus sign fails for unsigned types, so --seed -1 is refused.
template <class T>
bool ParseNumber(const char* s, T& out) {
  const char* end = s + std::strlen(s);
  auto [p, ec] = std::from_chars(s, end, out);
  return ec == std::errc() && p == end;
}
#if defined(__EMSCRIPTEN__)
// This libc++ has no floating-point from_chars.
bool ParseNumber(const char* s, float& out) {
  // strtof leaves end at s when it reads nothing, which for an empty string equals the end of the
  // text; the *s test refuses that case. errno is cleared first because strtof sets it on a range
  // error and does not reset it on success.
  char* end = nullptr;
  errno = 0;
  out = std::strtof(s, &end);
  return *s && errno == 0 && end == s + std::strlen(s);
}
#endif
// The event names, comma-separated; with `indent`, lines wrapped to fit the help's 88 columns.
std::string EventList(size_t indent = 0) {
  std::string list;
  // The help puts "EVENT: ", 7 characters, before the first name. With indent 25 counting starts
  // at 32; after a comma at column 75 a 12-letter name still fits (75 + 12 + 1 = 88), a 13-letter
  // one starts a new line.
  size_t column = indent + 7;
  for (const std::string& n : GameEvents::names()) {
    if (!list.empty()) {
      list += ",";
      ++column;
      if (indent && column + n.size() + 1 > 88) {
        list += "\n" + std::string(indent, ' ');
        column = indent;
      } else {
        list += " ";
        ++column;
      }
    }
    list += n;
    column += n.size();
  }
  return list;
}

// EVENT[:N][+K]
bool ParseShotEvent(const std::string& s, Options& o) {
  // The delay is cut off before the count, since it stands last: EVENT:2+30 gives delay 30, leaves
  // EVENT:2, then gives count 2 and leaves EVENT. In the other order 2+30 would fail as a number.
  // On failure o may already hold the delay or count; Parse then discards it.
  std::string name = s;
  if (size_t plus = name.find('+'); plus != std::string::npos) {
    if (!ParseNumber(name.substr(plus + 1).c_str(), o.screenshotOnDelay) || o.screenshotOnDelay < 0 ||
        o.screenshotOnDelay > Options::kMaxFrames)
      return false;
    name.resize(plus);
  }
  if (size_t colon = name.find(':'); colon != std::string::npos) {
    if (!ParseNumber(name.substr(colon + 1).c_str(), o.screenshotOnCount) || o.screenshotOnCount < 1) return false;
    name.resize(colon);
  }
  if (!GameEvents::Known(name)) return false;
  o.screenshotOn = name;
  return true;
}
}  // namespace

std::string Options::Help() {
  return "usage: carvemoor [flags]\n"
         "       carvemoor check-levels FILE [--play]   list the problems of a level table;\n"
         "                         --play also plays every level with the autopilot\n"
         "       carvemoor level-code FILE LEVEL   print the short code of one level (from 1)\n"
         "       carvemoor list-gates                   the gate hole names, one a line\n"
         "  --help                 this text\n"
         "  --headless             no window and no audio device; fixed frame time\n"
         "  --frames N             stop after N frames\n"
         "  --autoplay             the built-in autopilot plays\n"
         "  --levels N|all         levels the autopilot plays (default all): N from the level\n"
         "                         the progress has reached, all from the first\n"
         "  --fresh                start over at level 1 with no diamonds; the progress file\n"
         "                         is neither read nor written\n"
         "  --data-dir DIR         the data folder (default $XDG_DATA_HOME/carvemoor;\n"
         "                         $CARVEMOOR_DATA_DIR overrides both)\n"
         "  --seed N               seed of the random source (default 1)\n"
         "  --fixed-dt S           frame time in seconds when headless, 0.001 to 1 (default 1/60)\n"
         "  --report FILE          write a JSON summary of the run to FILE\n"
         "  --window WxH           window size in pixels (default 540x960)\n"
         "  --fullscreen           fullscreen window\n"
         "  --editor               open the level editor at start\n"
         "  --level-code CODE      play the level of a level code (from level-code or the editor)\n"
         "  --no-vsync             do not wait for the display nor cap the frame rate\n"
         "                         (frame-rate measurements)\n"
         "  --debug-keys           the testing keys (Space speeds the block up, Q, X, D, M, O,\n"
         "                         S, T, keypad +/-) act; always on in a debug build\n"
         "  --screenshot-after N FILE  render N frames, save the picture as PNG, exit\n"
         "  --screenshot-on EVENT[:N][+K] FILE  save the picture K frames (default 0) after the\n"
         "                         N-th (default first) EVENT, then exit (fixed frame time);\n"
         "                         EVENT: " + EventList(25) + "\n"
         "  --autoplay-miss        with --autoplay: the autopilot leaves every gate uncarved,\n"
         "                         so the block hits the first wall\n"
         "  --viewer [FILE]        the object viewer and cutting bench; FILE: a mesh in the\n"
         "                         game's mesh byte format (as the slice cache writes it)\n";
}

std::string Options::ProgressFile() const {
  if (fresh) return {};
  // dataDir is not read here: the folder is whatever Storage reports at the time of the call.
  return Storage::Combine(Storage::persistentDataPath(), Progress::kFileName);
}

std::optional<Options> Options::Parse(int argc, char** argv, std::string& error) {
  Options o;
  // Takes the next word as the flag's value, whatever it looks like, and moves i so that the loop
  // skips it. --levels --fresh therefore fails on --fresh as a level count.
  auto need = [&](int& i, const char* flag) -> const char* {
    if (i + 1 >= argc) {
      error = std::string(flag) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad flag after --help still gives an error.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--debug-keys") {
      o.debugKeys = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--editor") {
      o.editor = true;
    } else if (a == "--fresh") {
      o.fresh = true;
    } else if (a == "--level-code") {
      if (!(v = need(i, "--level-code"))) return std::nullopt;
      // Decoded here, so a bad code is refused along with the other bad values and levelLine holds
      // the decoded line, not the code.
      LevelCode::Result line = LevelCode::Decode(v);
      if (!line.value) {
        error = "--level-code: " + Log::Escape(line.error);
        return std::nullopt;
      }
      o.levelLine = *line.value;
    } else if (a == "--no-vsync") {
      o.noVsync = true;
    } else if (a == "--frames") {
      if (!(v = need(i, "--frames"))) return std::nullopt;
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        error = std::string("--frames: not a frame count: ") + v;
        return std::nullopt;
      }
      // 5000000 lands here, being above 4194304; a number too large for an int has already been
      // refused above as no frame count.
      if (o.frames > kMaxFrames) {
        error = std::string("--frames: more than ") + std::to_string(kMaxFrames) +
                " frames, past which the seconds clock no longer resolves a frame: " + v;
        return std::nullopt;
      }
    } else if (a == "--levels") {
      if (!(v = need(i, "--levels"))) return std::nullopt;
      if (std::strcmp(v, "all") == 0) {
        // Typed as a number, -1 is refused, like 0; the word all stands for it.
        o.levels = -1;
      } else if (!ParseNumber(v, o.levels) || o.levels < 1) {
        error = std::string("--levels: not a level count or \"all\": ") + v;
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      if (!(v = need(i, "--data-dir"))) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--seed") {
      if (!(v = need(i, "--seed"))) return std::nullopt;
      if (!ParseNumber(v, o.seed)) {
        error = std::string("--seed: not a number: ") + v;
        return std::nullopt;
      }
    } else if (a == "--fixed-dt") {
      if (!(v = need(i, "--fixed-dt"))) return std::nullopt;
      // Written as !(>=) so that nan, which from_chars can read, is refused: a plain < would be
      // false for it. inf fails the upper bound.
      if (!ParseNumber(v, o.fixedDt) || !(o.fixedDt >= kMinFixedDt) || o.fixedDt > 1.0f) {
        error = std::string("--fixed-dt: not a frame time in [0.001, 1] seconds (shorter steps would take hours "
                            "for a level): ") + v;
        return std::nullopt;
      }
    } else if (a == "--report") {
      if (!(v = need(i, "--report"))) return std::nullopt;
      o.reportPath = v;
    } else if (a == "--window") {
      if (!(v = need(i, "--window"))) return std::nullopt;
      std::string s = v;
      // Split at the first x: 540x960 gives 540 and 960, while 540x960x2 fails because 960x2 is
      // not one number.
      size_t x = s.find('x');
      if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), o.windowWidth) ||
          !ParseNumber(s.substr(x + 1).c_str(), o.windowHeight) || o.windowWidth < 64 || o.windowHeight < 64 ||
          o.windowWidth > kMaxWindowSide || o.windowHeight > kMaxWindowSide) {
        error = std::string("--window: not a size like 540x960 (64 to 16384 pixels a side): ") + v;
        return std::nullopt;
      }
    } else if (a == "--screenshot-after") {
      if (!(v = need(i, "--screenshot-after"))) return std::nullopt;
      if (!ParseNumber(v, o.screenshotAfter) || o.screenshotAfter < 0 || o.screenshotAfter > kMaxFrames) {
        error = std::string("--screenshot-after: not a frame count: ") + v;
        return std::nullopt;
      }
      // The flag takes two words, the count and then the file, so need is called twice and i moves
      // by two.
      if (!(v = need(i, "--screenshot-after"))) return std::nullopt;
      o.screenshotPath = v;
    } else if (a == "--screenshot-on") {
      if (!(v = need(i, "--screenshot-on"))) return std::nullopt;
      if (!ParseShotEvent(v, o)) {
        error = std::string("--screenshot-on: not EVENT[:N][+K] with EVENT one of ") + EventList() + ": " + v;
        return std::nullopt;
      }
      if (!(v = need(i, "--screenshot-on"))) return std::nullopt;
      o.screenshotPath = v;
    } else if (a == "--autoplay-miss") {
      o.autoplayMiss = true;
    } else if (a == "--viewer") {
      // A following file name that starts with a dash would be read as a flag; writing it as
      // ./-name avoids that.
      o.viewer = true;
      // The file is optional: a following word that is not a flag.
      if (i + 1 < argc && argv[i + 1][0] != '-') o.viewerFile = argv[++i];
    } else {
      error = "unknown flag: " + a + " (see --help)";
      return std::nullopt;
    }
  }
  // 0 is a real request, so unset is -1 and the test is >= 0.
  if (o.screenshotAfter >= 0 && !o.screenshotOn.empty()) {
    error = "--screenshot-after and --screenshot-on do not go together: one picture a run";
    return std::nullopt;
  }
  if (o.headless && o.takesShot()) {
    // The check above has left at most one of the two shot flags set, so an empty screenshotOn
    // means that it was --screenshot-after.
    error = std::string(o.screenshotOn.empty() ? "--screenshot-after" : "--screenshot-on") +
            ": pictures need a window; drop --headless (with no display the window draws offscreen)";
    return std::nullopt;
  }
  if (o.autoplayMiss && !o.autoplay) {
    error = "--autoplay-miss needs --autoplay";
    return std::nullopt;
  }
  if (o.viewer && o.autoplay) {
    error = "--viewer and --autoplay do not go together: the autopilot plays the game";
    return std::nullopt;
  }
  return o;
}

}  // namespace cm
