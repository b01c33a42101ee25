/*
 * Keeps the chosen index, its caption and the open state of the list in step. Show registers the
 * widget as selected so that OnPressWhileSelected can see presses on the rows, which lie outside
 * the widget's rectangle.
 */
#include "platform/widgets/Dropdown.h"

#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetInput.h"

namespace cm {

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::SetValueWithoutNotify(int v) {
  int last = static_cast<int>(options.size()) - 1;
  // An empty list gives 0, as there is no last index to clamp to.
  value = last < 0 ? 0 : Scalar::Clamp(v, 0, last);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  int old = value;
  SetValueWithoutNotify(v);
  // Compares after clamping, so asking for 9 with the last of three options chosen raises no
  // event.
  if (value != old) onValueChanged.Invoke(value);
}

void Dropdown::RefreshShownValue() {
  Text* t = captionText.get();
  if (!t) return;
  std::string s = (value >= 0 && value < static_cast<int>(options.size())) ? options[value].text : "";
  if (t->text != s) t->text = s;
}

void Dropdown::Show() {
  expanded_ = true;
  WidgetInput::SetSelected(this);
}

Rect Dropdown::optionScreenRect(int i) const {
  LayoutRect* rt = rectTransform();
  Rect r = rt ? rt->screenRect() : Rect{};
  // Screen y grows upwards: for a widget at y 500 and height 40, row 0 starts at 460 and row 1 at
  // 420.
  return {r.x, r.y - r.height * static_cast<float>(i + 1), r.width, r.height};
}

void Dropdown::OnPointerClick(Vector2) {
  if (expanded_) Hide();
  else Show();
}

bool Dropdown::OnPressWhileSelected(Vector2 p) {
  if (!expanded_) return false;
  LayoutRect* rt = rectTransform();
  // Left unhandled so the click can toggle the list; hiding it here would make that click open it
  // again.
  if (rt && rt->ContainsScreenPoint(p)) return false;  // a click on the widget itself closes it
  for (int i = 0; i < static_cast<int>(options.size()); ++i)
    if (optionScreenRect(i).Contains(p)) {
      // Closed before the handlers of SetValue run, so they see a collapsed list.
      Hide();
      SetValue(i);
      return true;
    }
  // Outside the list: the press only closes it (the list's blocker takes it).
  Hide();
  return true;
}

}  // namespace cm
