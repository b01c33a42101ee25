#include "editor/StatusLine.h"

#include "platform/core/Log.h"
#include "platform/widgets/Text.h"

namespace cm {

void StatusLine::Say(Text* line, const std::string& text, bool problem) {
  Show(line, text);
  if (problem)
    Log::Warning("editor: " + text);
  else
    Log::Info("editor: " + text);
}

void StatusLine::Show(Text* line, const std::string& text) {
  said_ = text;
  if (!line) return;
  // One line across the panel: smaller letters for a long message (the log keeps it whole).
  constexpr float kWidth = 1050;
  constexpr int kLargest = 30, kSmallest = 20;
  line->text = text;
  line->fontSize = kLargest;
  while (line->fontSize > kSmallest && line->preferredWidth() > kWidth) --line->fontSize;
  // Past that the middle goes: what failed comes first and why at the end.
  auto lead = [&](size_t at) {  // a character boundary at or after `at`
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
  };
  for (size_t keep = text.size(); keep > 8 && line->preferredWidth() > kWidth; keep -= 2)
    line->text = text.substr(0, lead(keep / 2)) + "..." + text.substr(lead(text.size() - keep / 2));
}

}  // namespace cm
