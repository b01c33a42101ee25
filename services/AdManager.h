// AdManager: a rewarded-video button. It serves one placement, is clickable only while the ad
// service has a video ready for it, shows the video on click and hands the placement to
// GameController::RewardVideoEnd when the video was watched to the end.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/AdService.h"

namespace cm {

class Button;

class AdManager : public BehaviourT<AdManager>, public AdService::Listener {
 public:
  enum class VideoName : int { doubleDiamonds = 0, skipVideo = 1 };

  /// The game identifier at the ad service (a setting; see ServicesConfig).
  std::string gameId;
  Ref<Button> myButton;
  std::string mySurfacingId = "DoubleDiamonds";
  VideoName videoName = VideoName::doubleDiamonds;
  bool firestSetup = true;

  AdManager();
  AdManager(const AdManager& o);

  void OnEnable() override;
  void OnDestroy() override;

  /// Click handler of the button.
  void ShowRewardedVideo();
  /// Puts a rewarded video of `video` at the ad service's `surfacingId` on `b`: its click shows it.
  static AdManager* OnButton(Button* b, VideoName video, const std::string& surfacingId);

  void OnAdReady(const std::string& placement) override;
  void OnAdError(const std::string& message) override;
  void OnAdStart(const std::string& placement) override;
  void OnAdFinish(const std::string& placement, AdService::ShowResult result) override;

 private:
  AdService* registeredWith_ = nullptr;
  /// The button whose click asked for the video now showing. Every registered button hears the
  /// finish, so with two buttons on one placement (side and collision-panel skip) only this one
  /// grants the reward.
  static inline AdManager* asked_ = nullptr;
};

}  // namespace cm
