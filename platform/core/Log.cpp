/*
 * Turns each message into one escaped line, echoes it to stderr if the settings allow, then passes
 * it to the listeners in the order they were added. Listeners get the line whatever the echo
 * settings, with the level as a field and not as a prefix. LogCapture is such a listener; its
 * lambda holds its own address, so it unregisters on destruction and cannot be copied.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace cm {

namespace {
// Built on first use, so a listener can be added even during static initialisation.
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

std::string Log::Escape(const std::string& text) {
  size_t controls = 0;
  // Read as unsigned, UTF-8 bytes from 0x80 up pass through unchanged; as negative signed chars
  // they would count as controls.
  for (unsigned char c : text) controls += c < 0x20 || c == 0x7f;
  if (controls == 0) return text;
  std::string out;
  // Each control byte grows from one character to four.
  out.reserve(text.size() + 3 * controls);
  static const char hex[] = "0123456789abcdef";
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      // High digit first: byte 0x1b gives 1, then 11, written as \x1b.
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Log::Write(LogLevel level, const std::string& raw) {
  // A cell of a damaged file can be megabytes long: the line keeps its head and its tail (where
  // the reason usually is) and says how much was left out between them.
  std::string text;
  if (raw.size() > kMaxLine) {
    // Cutting comes before escaping, so the limit counts raw bytes: 5000 bytes keep 2048 at each
    // end and report 904 left out.
    const size_t half = kMaxLine / 2;
    text = Escape(raw.substr(0, half)) + " ... (" + std::to_string(raw.size() - 2 * half) + " bytes left out) ... " +
           Escape(raw.substr(raw.size() - half));
  } else {
    text = Escape(raw);
  }
  if (echo_ && level >= echoLevel_) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
  LogLine line{level, std::move(text)};
  // Copy: a listener may remove itself.
  auto listeners = Listeners();
  for (auto& [id, f] : listeners) f(line);
}

int Log::AddListener(std::function<void(const LogLine&)> f) {
  int id = nextId++;
  Listeners()[id] = std::move(f);
  return id;
}

void Log::RemoveListener(int id) { Listeners().erase(id); }

LogCapture::LogCapture() {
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

// Counts matching lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(const std::string& text) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace cm
