// Log: the debug log with three levels. Colour markup such as "<color=white>" passes through
// as text. A LogCapture collects lines for tests while it lives.
//
// Lines often carry text read from files (level cells, paths). Control bytes in them are written
// as \xNN, so an escape or bell byte in a level file never reaches the terminal, and a NUL does
// not cut a line short; every line is one line. A text longer than kMaxLine keeps its head and tail.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cm {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(const std::string& text) { Write(LogLevel::Info, text); }
  static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
  static void Error(const std::string& text) { Write(LogLevel::Error, text); }
  /// Longest text of a line; from a longer one the middle is left out, with its length noted.
  static constexpr size_t kMaxLine = 4096;
  /// Writes `text` with its control bytes escaped, cut at kMaxLine bytes.
  static void Write(LogLevel level, const std::string& text);
  /// `text` with every control byte (below 0x20, and 0x7f) as \xNN.
  static std::string Escape(const std::string& text);
  /// Lines below this level are not echoed to stderr (they still reach captures and listeners).
  static void SetEchoLevel(LogLevel l) { echoLevel_ = l; }
  static void SetEcho(bool on) { echo_ = on; }
  /// A listener sees every line (reports, event logs).
  static int AddListener(std::function<void(const LogLine&)> f);
  static void RemoveListener(int id);

 private:
  static inline LogLevel echoLevel_ = LogLevel::Info;
  static inline bool echo_ = true;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(const std::string& text, LogLevel level) const;
  bool Contains(const std::string& text) const;
  int Count(const std::string& text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int id_;
};

}  // namespace cm
