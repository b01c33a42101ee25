/*
 * Sends each written line to stderr, if the echo switch and level allow it, and then to the
 * registered listeners, which get every level. The listeners sit in one map keyed by id;
 * LogCapture adds itself there on construction and collects lines until it is destroyed.
 */
#include "platform/Log.h"

#include <cstdio>
#include <map>

namespace cm {

namespace {
// Built on first use, so code that runs during static initialisation can already add a listener.
std::map<int, std::function<void(const LogLine&)>>& Listeners() {
  static std::map<int, std::function<void(const LogLine&)>> l;
  return l;
}
int nextId = 1;
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
  if (echo_ && level >= echoLevel_) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
  LogLine line{level, text};
  // Copy: a listener may remove itself.
  auto listeners = Listeners();
  // The map is ordered by id, so listeners run in the order they were added.
  for (auto& [id, f] : listeners) f(line);
}

int Log::AddListener(std::function<void(const LogLine&)> f) {
  int id = nextId++;
  Listeners()[id] = std::move(f);
  return id;
}

void Log::RemoveListener(int id) { Listeners().erase(id); }

LogCapture::LogCapture() {
  // The lambda holds this, so the object must stay at its address until the destructor removes the
  // listener.
  id_ = Log::AddListener([this](const LogLine& l) { lines_.push_back(l); });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(const std::string& text, LogLevel level) const {
  for (auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(const std::string& text) const {
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(const std::string& text) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace cm
