/*
 * Turns key presses into edits of one string while the field is selected. Selection goes through
 * WidgetInput, and OnSelect and OnDeselect move the focus flag that the rest depends on.
 * OnUpdateSelected edits the text and raises the events; LateTick then copies the result to the
 * optional widgets.
 */
#include "platform/widgets/InputField.h"

#include "platform/core/Clipboard.h"
#include "platform/core/Input.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetInput.h"

namespace cm {

bool InputField::Accepts(char c) const {
  if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
  if (characterLimit > 0 && static_cast<int>(text.size()) >= characterLimit) return false;
  switch (contentType) {
    case ContentType::Standard:
      return true;
    case ContentType::IntegerNumber:
      // A minus counts only while the text is empty, so "-5" can be typed but the minus of "5-" is
      // dropped.
      return (c >= '0' && c <= '9') || (c == '-' && text.empty());
    case ContentType::DecimalNumber:
      return (c >= '0' && c <= '9') || (c == '-' && text.empty()) || (c == '.' && text.find('.') == std::string::npos);
  }
  return true;
}

void InputField::ActivateInputField() { WidgetInput::SetSelected(this); }

void InputField::DeactivateInputField() {
  if (WidgetInput::currentSelected() == this) WidgetInput::SetSelected(nullptr);
  else OnDeselect();
}

void InputField::OnPointerClick(Vector2) { ActivateInputField(); }

void InputField::OnSelect() {
  focused_ = true;
  allSelected_ = selectAllOnFocus && !text.empty();
}

void InputField::OnDeselect() {
  // Makes a repeated call harmless: onEndEdit runs once per edit, even if its handler ends the
  // edit again.
  if (!focused_) return;
  focused_ = false;
  allSelected_ = false;
  onEndEdit.Invoke(text);
}

void InputField::OnUpdateSelected() {
  if (!focused_ || !IsInteractable()) return;
  // Compared at the end, so a frame with several keys raises onValueChanged at most once.
  std::string before = text;
  bool ctrl = Input::KeyHeld(Key::LeftControl) || Input::KeyHeld(Key::RightControl);
  if (ctrl && Input::KeyPressed(Key::A)) allSelected_ = !text.empty();
  // A selected text goes at the next key that writes: typed, pasted or Backspace.
  if (allSelected_ && (Input::KeyPressed(Key::Backspace) || !Input::inputString().empty() || (ctrl && Input::KeyPressed(Key::V)))) {
    text.clear();
    allSelected_ = false;
  } else if (Input::KeyPressed(Key::Backspace) && !text.empty()) {
    // Drop one UTF-8 character.
    size_t n = text.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // n has stepped back over continuation bytes to the lead byte: a two-byte character ending at
    // index 2 is erased from index 1.
    text.erase(n);
  }
  if (ctrl && Input::KeyPressed(Key::V))
    for (char c : Clipboard::current().GetText())
      if (Accepts(c)) text += c;
  if (ctrl && Input::KeyPressed(Key::C)) Clipboard::current().SetText(text);
  for (char c : Input::inputString())
    if (static_cast<unsigned char>(c) >= 0x80 ? contentType == ContentType::Standard : Accepts(c)) text += c;
  if (text != before) onValueChanged.Invoke(text);
  // Comes last so that onEndEdit gets the characters typed in this same frame.
  if (Input::KeyPressed(Key::Return)) DeactivateInputField();
}

void InputField::LateTick() {
  // The caret exists only in this copy; text itself never holds it.
  const std::string shown = showCaret && focused_ && !allSelected_ ? text + "|" : text;
  if (Text* t = textWidget.get())
    if (t->text != shown) t->text = shown;
  if (Graphic* g = focusGraphic.get()) g->setEnabled(focused_);
  if (Graphic* g = selectionGraphic.get()) g->setEnabled(focused_ && allSelected_);
}

}  // namespace cm
