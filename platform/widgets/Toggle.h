// Toggle: an on/off switch; a click flips isOn and calls onValueChanged with the new value.
#pragma once

#include "platform/widgets/Event.h"
#include "platform/widgets/Pressable.h"

namespace cm {

class Toggle : public BehaviourT<Toggle, Pressable> {
 public:
  bool isOn = true;
  Event<bool> onValueChanged;
  /// Shown while on (optional).
  Ref<Graphic> graphic;

  /// Sets isOn and, when it changed, calls onValueChanged.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
  void OnPointerClick(Vector2 screen) override;
  void LateTick() override;
};

}  // namespace cm
