// Dropdown: a list of options with a chosen index. A click opens the list below the widget
// (one row of the widget's height per option); a click on a row chooses it and calls
// onValueChanged when the value changed; a click anywhere else closes the list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/widgets/Event.h"
#include "platform/widgets/Pressable.h"

namespace cm {

class Text;

class Dropdown : public BehaviourT<Dropdown, Pressable> {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  std::vector<OptionData> options;
  int value = 0;
  Event<int> onValueChanged;
  /// Shows the chosen option's text (optional).
  Ref<Text> captionText;

  void ClearOptions() {
    options.clear();
    value = 0;
  }
  void AddOptions(const std::vector<std::string>& texts);
  /// Sets value (clamped to the options) and calls onValueChanged when it changed.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void RefreshShownValue();

  bool isExpanded() const { return expanded_; }
  void Show();
  void Hide() { expanded_ = false; }
  /// Screen rectangle of option row i while the list is open.
  Rect optionScreenRect(int i) const;

  void OnPointerClick(Vector2 screen) override;
  bool OnPressWhileSelected(Vector2 screen) override;
  void OnDeselect() override { expanded_ = false; }
  void LateTick() override { RefreshShownValue(); }

 private:
  bool expanded_ = false;
};

}  // namespace cm
