// Button: calls its onClick handlers when pressed and released over it while interactable.
#pragma once

#include "platform/Event.h"
#include "platform/Selectable.h"

namespace cm {

class Button : public BehaviourT<Button, Selectable> {
 public:
  Event<> onClick;
  void OnPointerClick(Vector2 screen) override;
};

}  // namespace cm
