// LocalAdService: a rewarded-video service that runs on the machine, for headless runs and tests.
//
// After Initialize every known placement becomes ready `readyDelay` seconds later (one ready
// callback per placement). Show starts a "video" at once (start callback); it finishes
// `videoSeconds` later with `nextResult` (finish callback), and the placement is ready again
// `readyDelay` after that. Time is real (unscaled) frame time: Step(dt) advances it, and while an
// engine runs a small clock object in its scene calls Step every frame.
//
// While an engine runs, a video on show covers the screen: a dark panel with the seconds left and a
// close button. Closing early ends the video as skipped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/services/AdService.h"

namespace cm {

class Button;
class SceneObject;
class Text;

class LocalAdService : public AdService {
 public:
  LocalAdService();

  void AddListener(Listener* l) override;
  void RemoveListener(Listener* l) override;
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(const std::string& placement) const override;
  void Show(const std::string& placement) override;

  /// Advances the service's clock by `dt` real seconds and fires the callbacks that are due.
  void Step(float dt);
  /// Ends the video on show now, as its close button does: it reports skipped.
  void Close();

  /// Seconds from initialisation (or the end of a video) to the ready callback.
  float readyDelay = 0.5f;
  /// Length of one video, seconds.
  float videoSeconds = 1.0f;
  /// What the next videos report when they end (tests set Skipped or Failed).
  ShowResult nextResult = ShowResult::Finished;
  /// Placements the service offers.
  std::vector<std::string> placements{"DoubleDiamonds", "SkipLevel"};

  /// The screen cover of the video on show (null when none is on show or no engine runs).
  SceneObject* overlay() const;
  /// The close button and the seconds-left label of that cover.
  Button* overlayClose() const;
  Text* overlayCountdown() const;

  bool initialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  int initializeCalls() const { return initializeCalls_; }
  /// Placements shown so far, in order.
  const std::vector<std::string>& shown() const { return shown_; }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  enum class Phase { Loading, Ready, Playing };
  struct Slot {
    Phase phase = Phase::Loading;
    float remaining = 0;
  };
  void EnsureClock();
  void ShowOverlay();
  void HideOverlay();
  std::vector<Listener*> Listeners() const { return listeners_; }

  std::vector<Listener*> listeners_;
  std::map<std::string, Slot> slots_;
  bool initialized_ = false;
  bool testMode_ = false;
  int initializeCalls_ = 0;
  std::string gameId_;
  std::vector<std::string> shown_;
  Ref<SceneObject> clock_;
  Ref<SceneObject> overlay_;
  Ref<Button> close_;
  Ref<Text> countdown_;
};

}  // namespace cm
