// SettingsPanel: behind the gear on the level map. Sound and vibration switch on and off (saved
// at once); reset progress asks first and then starts the game over at level 1; the level
// editor is one tap away (its button is the editor's, placed in this panel).
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace cm {

class Text;

class SettingsPanel : public BehaviourT<SettingsPanel> {
 public:
  Ref<SceneObject> panel;
  Ref<SceneObject> confirm;  ///< "reset everything?" with yes and no
  Ref<Text> soundLabel, vibrationLabel;
  /// After a reset: the game puts the first level and the default skin back on the screen.
  std::function<void()> afterReset;

  void Open();
  void Close();
  void ToggleSound();
  void ToggleVibration();
  /// The reset button: asks first.
  void AskReset();
  void ConfirmReset();
  void CancelReset();
  void Refresh();
};

}  // namespace cm
