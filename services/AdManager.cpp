/*
 * Ties a button to one rewarded-video placement. Enabling picks the placement, sets the button's
 * state from the ad service and, the first time, registers as a listener and starts the service. A
 * click records this object in the shared asked_ and shows the video. The service's callbacks then
 * keep the button in step and pay the reward once.
 */
#include "services/AdManager.h"

#include "game/GameController.h"
#include "game/Vars.h"
#include "platform/core/Log.h"
#include "platform/widgets/Button.h"
#include "services/ServicesConfig.h"

namespace cm {

AdManager::AdManager() : gameId(ServicesConfig::adGameId()) {}

// A copy is a new button: it registers on its own first enabling.
AdManager::AdManager(const AdManager& o)
    : BehaviourT(o),
      AdService::Listener(),
      gameId(o.gameId),
      myButton(o.myButton),
      mySurfacingId(o.mySurfacingId),
      videoName(o.videoName),
      firestSetup(true) {}

// Runs at each enabling: the placement is set again from videoName, and readiness is asked afresh.
void AdManager::OnEnable() {
  if (videoName == VideoName::doubleDiamonds)
    mySurfacingId = Vars::videoDoubleDiamonds;
  else if (videoName == VideoName::skipVideo)
    mySurfacingId = Vars::videoSkipLevel;
  myButton = GetBehaviour<Button>();
  AdService& ads = AdService::Get();
  myButton->interactable = ads.IsReady(mySurfacingId);
  // Registration happens once per object, or the same listener would be added at each enabling. It
  // comes before Initialize so that callbacks raised by the initialisation can reach this button.
  if (firestSetup) {
    firestSetup = false;
    ads.AddListener(this);
    registeredWith_ = &ads;
    ads.Initialize(gameId, ServicesConfig::adTestMode());
  }
}

void AdManager::OnDestroy() {
  // The service keeps plain pointers to its listeners.
  if (registeredWith_ == &AdService::Get()) registeredWith_->RemoveListener(this);
  registeredWith_ = nullptr;
  // asked_ is shared by all buttons and outlives this one, so it must not keep pointing here.
  if (asked_ == this) asked_ = nullptr;
}

AdManager* AdManager::OnButton(Button* b, VideoName video, const std::string& surfacingId) {
  AdManager* ad = b->sceneObject()->AddBehaviour<AdManager>();
  ad->videoName = video;
  ad->mySurfacingId = surfacingId;
  b->onClick.AddListener(ad, &AdManager::ShowRewardedVideo);
  return ad;
}

void AdManager::ShowRewardedVideo() {
  asked_ = this;
  AdService::Get().Show(mySurfacingId);
}

void AdManager::OnAdReady(const std::string& placement) {
  if (placement == mySurfacingId && myButton) myButton->interactable = true;
}

void AdManager::OnAdError(const std::string& message) { Log::Error(message); }

void AdManager::OnAdStart(const std::string& placement) {
  Log::Info("VIDEO STARTED, YOU CAN LOAD STUF IN BACKGROUND");
  // No video of this placement is ready until the service says so again.
  if (placement == mySurfacingId && myButton) myButton->interactable = AdService::Get().IsReady(placement);
}

void AdManager::OnAdFinish(const std::string& placement, AdService::ShowResult result) {
  if (placement == mySurfacingId && myButton) myButton->interactable = AdService::Get().IsReady(placement);
  switch (result) {
    case AdService::ShowResult::Failed:
      Log::Warning("The ad did not finish due to an error.");
      break;
    case AdService::ShowResult::Skipped:
      Log::Info("VIDEO SKIPPED");
      break;
    case AdService::ShowResult::Finished:
      // A skipped or failed video never gets here, so it pays nothing. asked_ is cleared before
      // the reward is given, so a repeated finish without a new click grants nothing.
      if (placement == mySurfacingId && asked_ == this) {
        asked_ = nullptr;
        Log::Info("SUCCES " + placement);
        GameController::RewardVideoEnd(mySurfacingId);
      }
      break;
  }
}

}  // namespace cm
