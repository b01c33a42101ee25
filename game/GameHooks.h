// GameHooks: what game control needs from the interface and the services, without linking to them.
//
// The interface installs its hooks when its behaviours are set up: UIController the panels,
// icons, messages and result screen; SoundController the sounds; PassMark the gate sign. Each
// acts on the registered instance at the time of the call, so a destroyed interface is simply
// missing. The app installs the services' start-up. An unset hook does nothing, except ShowSign:
// without a sign the check of a pass has nowhere to show, which throws NullReference.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/core/Object.h"

namespace cm {

class SceneObject;
class Transform;

struct GameHooks {
  /// The interface parts the game shows and hides.
  enum class Part { Tutorial, Collision, InGame, Final, StartButton, MainCamera };

  // --- interface ----------------------------------------------------------------------------
  static inline std::function<void(Part, bool)> SetShown;
  static inline std::function<void()> ShowGates;
  static inline std::function<void()> ShowLevel;
  static inline std::function<void()> SetBacgourndColor;
  /// Cut message `message` (4 to 6) for the gate whose icon is `icon`; a perfect cut's crown
  /// flies to that icon.
  static inline std::function<void(int message, int icon)> ShowCutMessage;
  /// The main camera's fall-off at the last gate.
  static inline std::function<void()> CameraFallOff;
  /// The result screen fills in the final score.
  static inline std::function<void(float finalScore)> ShowFinalScore;
  /// The result screen doubles the bonus diamonds (the rewarded video's reward).
  static inline std::function<void()> DoubleBonusDiamonds;
  /// Where the result screen holds the dropped block; null for none.
  static inline std::function<Transform*()> DropHolder;
  /// Marks gate icon `index` as crowned; false when there is no such icon.
  static inline std::function<bool(int index)> CrownGateIcon;
  static inline std::function<int()> GateIconCount;

  // --- sounds and the gate sign -------------------------------------------------------------
  /// Plays the sound of this name (SoundNames::sgate, ...).
  static inline std::function<void(const std::string&)> PlaySound;
  static inline std::function<void(bool isGood)> ShowSign;
  static inline std::function<void()> HideSign;

  // --- effects (what the game only shows) ---------------------------------------------------
  /// The block touched `wall`, a wall piece of a gate; the run fails right after.
  static inline std::function<void(SceneObject* wall)> WallTouched;
  /// A gate was passed with this (clamped) score.
  static inline std::function<void(float score)> GatePassed;

  // --- services -----------------------------------------------------------------------------
  /// At the game controller's set-up.
  static inline std::function<void()> StartAppEvents;
  /// At the end of the game controller's start.
  static inline std::function<void()> StartAttribution;

  static void CallShowSign(bool isGood) {
    if (!ShowSign) throw NullReference("GameHooks::ShowSign is not set (no gate sign)");
    ShowSign(isGood);
  }
  /// Calls `hook` when it is set.
  template <class F, class... A>
  static void Call(const F& hook, A&&... args) {
    if (hook) hook(std::forward<A>(args)...);
  }

  static void Reset() {
    SetShown = nullptr;
    ShowGates = ShowLevel = SetBacgourndColor = CameraFallOff = DoubleBonusDiamonds = nullptr;
    ShowCutMessage = nullptr;
    ShowFinalScore = nullptr;
    DropHolder = nullptr;
    CrownGateIcon = nullptr;
    GateIconCount = nullptr;
    PlaySound = nullptr;
    ShowSign = nullptr;
    HideSign = nullptr;
    WallTouched = nullptr;
    GatePassed = nullptr;
    StartAppEvents = StartAttribution = nullptr;
  }
};

}  // namespace cm
