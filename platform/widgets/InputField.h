// InputField: a one-line text input. A click selects it; while selected it takes typed text
// (Input::inputString), Backspace, and Ctrl+V from the clipboard (Ctrl+C copies the whole text).
// Return ends the edit, as does a press elsewhere: onEndEdit gets the text. onValueChanged runs
// on every change made by typing. Optionally the whole text is selected on focus and by Ctrl+A
// (the next key replaces or deletes it), a caret follows the text, and two graphics show the
// focus and the selection.
#pragma once

#include <string>

#include "platform/widgets/Event.h"
#include "platform/widgets/Pressable.h"

namespace cm {

class Text;

class InputField : public BehaviourT<InputField, Pressable> {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  std::string text;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  ///< 0: none
  /// Shows the text (optional); kept in step with `text` each frame.
  Ref<Text> textWidget;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  bool selectAllOnFocus = false;
  /// Shows a caret after the text while focused (the text widget then reads text + "|").
  bool showCaret = false;
  Ref<Graphic> focusGraphic;      ///< enabled while focused (optional)
  Ref<Graphic> selectionGraphic;  ///< enabled while the whole text is selected (optional)
  bool allSelected() const { return allSelected_; }

  bool isFocused() const { return focused_; }
  /// Selects the field for typing (as a click does).
  void ActivateInputField();
  /// Ends the edit now (calls onEndEdit when focused).
  void DeactivateInputField();

  void OnPointerClick(Vector2 screen) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnUpdateSelected() override;
  void LateTick() override;

 private:
  bool Accepts(char c) const;
  bool focused_ = false;
  bool allSelected_ = false;
};

}  // namespace cm
