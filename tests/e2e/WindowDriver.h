// What the window tests share: the game started as its own process in a real window under Xvfb,
// found by its title and always killed when the test ends, and the small shell and file helpers
// that drive it with xdotool.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/math/math.h"

#ifndef CARVEMOOR_BINARY
#error "CARVEMOOR_BINARY must name the game executable"
#endif

namespace cm::window {

namespace fs = std::filesystem;

/// Standard output of a shell command.
inline std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void Sleep(double s) {
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(s * 1000)));
}

inline int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

/// xdotool speaks window coordinates with the origin at the top left; ours is the bottom left.
inline std::string At(Vector2 p, int windowHeight) {
  return std::to_string(static_cast<int>(p.x)) + " " +
         std::to_string(static_cast<int>(windowHeight - p.y));
}

/// The game binary run with `args` in `cwd`, its log (stderr) in `log`, without a sound card.
/// The destructor kills it, however the test ends.
class GameProcess {
 public:
  /// Variables set for the game (an empty value removes the variable).
  using Environment = std::vector<std::pair<std::string, std::string>>;

  GameProcess(const std::vector<std::string>& args, const fs::path& log, const fs::path& cwd = {},
              const Environment& env = {}) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card under Xvfb
    pid_ = fork();
    if (pid_ != 0) return;
    FILE* f = std::freopen(log.c_str(), "w", stderr);
    (void)f;
    for (const auto& [name, value] : env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(CARVEMOOR_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(CARVEMOOR_BINARY, argv.data());
    _exit(127);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  ~GameProcess() {
    if (pid_ > 0 && kill(pid_, 0) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  /// Asks the game to quit (SDL turns SIGTERM into a quit request) and returns its wait status.
  int Stop() {
    int status = 0;
    kill(pid_, SIGTERM);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  /// Waits up to `seconds` for the game to end by itself: its exit code, or -1 when it did not
  /// (it is then killed) or died of a signal.
  int Wait(double seconds) {
    int status = 0;
    for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      Sleep(0.05);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
  }

  /// The id of the visible window titled exactly `title`, waiting up to ten seconds; "" if none.
  static std::string FindWindow(const std::string& title) {
    std::string win;
    for (int i = 0; i < 100 && win.empty(); ++i) {
      Sleep(0.1);
      win = Shell("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1");
    }
    if (!win.empty()) win.erase(win.find_last_not_of(" \n") + 1);
    return win;
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace cm::window
