// StatusLine: the editor's message line, one line across the panel whatever the message.
//
// A long message gets smaller letters (30 down to 20) and, past that, loses its middle, so what
// failed and why both stay on screen; the log and said() keep it whole. Apart from the controller
// so every message is fitted the same way.
#pragma once

#include <string>

namespace cm {

class Text;

class StatusLine {
 public:
  /// Shows `text` on `line` (may be null), fitted, and logs it (a warning when a problem).
  void Say(Text* line, const std::string& text, bool problem);
  /// Shows `text` on `line` (may be null), fitted, without a log line.
  void Show(Text* line, const std::string& text);
  /// The last message in full.
  const std::string& said() const { return said_; }

 private:
  std::string said_;
};

}  // namespace cm
