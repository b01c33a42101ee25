// Rewarded-video buttons against the local ad service.
#include <string>
#include <vector>

#include "services/AdManager.h"
#include "services/ServicesConfig.h"
#include "UiScene.h"

namespace cmtest {
namespace {

class RewardedVideo : public UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    // The interface's own video buttons that are shown from the start are registered already.
    sceneInits = ads.initializeCalls();
    sceneListeners = static_cast<int>(ads.listenerCount());
  }
  AdManager* MakeButton(AdManager::VideoName kind, bool active = true) {
    SceneObject* o = Ui(kind == AdManager::VideoName::skipVideo ? "skipButton" : "doubleButton", canvas)->sceneObject();
    o->SetShown(false);
    auto* button = o->AddBehaviour<Button>();
    auto* ad = o->AddBehaviour<AdManager>();
    ad->videoName = kind;
    button->onClick.AddListener(ad, &AdManager::ShowRewardedVideo);
    o->SetShown(active);
    return ad;
  }
  /// Runs frames until the local service's ready delay has passed.
  void WaitReady() { Run(ads.readyDelay + 0.05f); }
  /// Registrations and listeners of the test's own buttons.
  int Inits() const { return ads.initializeCalls() - sceneInits; }
  int Listeners() const { return static_cast<int>(ads.listenerCount()) - sceneListeners; }

  int sceneInits = 0;
  int sceneListeners = 0;
};

TEST_F(RewardedVideo, ButtonIsClickableOnlyOnceItsVideoIsReady) {
  AdManager* ad = MakeButton(AdManager::VideoName::skipVideo);
  EXPECT_EQ(ad->mySurfacingId, "SkipLevel");
  EXPECT_EQ(ad->myButton.get(), ad->GetBehaviour<Button>());
  EXPECT_FALSE(ad->myButton->interactable);
  EXPECT_FALSE(ad->firestSetup);
  EXPECT_TRUE(ads.initialized());
  EXPECT_EQ(ads.gameId(), ServicesConfig::adGameId());
  EXPECT_TRUE(ads.testMode());
  // A ready callback for the other placement leaves the button alone.
  ad->OnAdReady("DoubleDiamonds");
  EXPECT_FALSE(ad->myButton->interactable);
  WaitReady();
  EXPECT_TRUE(ad->myButton->interactable);
}

TEST_F(RewardedVideo, ButtonShownAgainTakesReadinessFromTheService) {
  AdManager* ad = MakeButton(AdManager::VideoName::doubleDiamonds);
  WaitReady();
  ad->sceneObject()->SetShown(false);
  ad->myButton->interactable = false;
  ad->sceneObject()->SetShown(true);
  EXPECT_TRUE(ad->myButton->interactable);
  EXPECT_EQ(Inits(), 1);  // one registration per instance
  EXPECT_EQ(Listeners(), 1);
}

// Callbacks go to each registered listener and not just the button clicked, so a message is
// counted once for each of the two test buttons and once for each listener of the interface.
TEST_F(RewardedVideo, TwoButtonsInitialiseTwiceAndBothHearEveryCallback) {
  LogCapture log;
  AdManager* dbl = MakeButton(AdManager::VideoName::doubleDiamonds);
  AdManager* skip = MakeButton(AdManager::VideoName::skipVideo);
  EXPECT_EQ(Inits(), 2);
  EXPECT_EQ(Listeners(), 2);
  WaitReady();
  ads.nextResult = AdService::ShowResult::Skipped;
  skip->myButton->onClick.Invoke();
  Run(ads.videoSeconds + 0.1f);
  // Written by each instance, the interface's included.
  EXPECT_EQ(log.Count("VIDEO SKIPPED"), 2 + sceneListeners);
  EXPECT_EQ(log.Count("VIDEO STARTED, YOU CAN LOAD STUF IN BACKGROUND"), 2 + sceneListeners);
  EXPECT_EQ(Vars::currentLevel, 0);  // no reward
  EXPECT_TRUE(events.events().empty());
  // A failed video is logged as a warning by each listener and, like a skipped one, grants
  // nothing.
  ads.nextResult = AdService::ShowResult::Failed;
  Run(ads.readyDelay + 0.05f);
  dbl->myButton->onClick.Invoke();
  Run(ads.videoSeconds + 0.1f);
  EXPECT_EQ(log.Count("The ad did not finish due to an error."), 2 + sceneListeners);
  EXPECT_TRUE(log.Contains("The ad did not finish due to an error.", LogLevel::Warning));
  EXPECT_EQ(Vars::diamonds, 0);
}

TEST_F(RewardedVideo, WatchedSkipVideoPreparesTheNextLevelAndReportsIt) {
  LogCapture log;
  AdManager* ad = MakeButton(AdManager::VideoName::skipVideo);
  WaitReady();
  Vars::currentLevel = 4;
  ui->panelCollision->SetShown(true);
  ad->myButton->onClick.Invoke();
  EXPECT_EQ(ads.shown(), std::vector<std::string>{"SkipLevel"});
  Run(ads.videoSeconds + 0.1f);
  EXPECT_TRUE(log.Contains("SUCCES SkipLevel"));
  EXPECT_EQ(Vars::currentLevel, 5);
  EXPECT_FALSE(ui->panelCollision->isShown());
  EXPECT_TRUE(ui->btn_start->isShown());
  EXPECT_EQ(events.events(), std::vector<std::string>{"Level Skipped"});
}

// Both managers hear the finish of the same placement, yet only one may grant it: two grants would
// take level 4 to 6 on the first video. The success message is therefore counted once, unlike the
// skipped one that each listener logs.
TEST_F(RewardedVideo, TwoSkipButtonsGrantOneSkipPerVideo) {
  // The side button and the collision panel's button both serve the skip placement.
  LogCapture log;
  AdManager* side = MakeButton(AdManager::VideoName::skipVideo);
  AdManager* panel = MakeButton(AdManager::VideoName::skipVideo);
  WaitReady();
  Vars::currentLevel = 4;
  panel->ShowRewardedVideo();
  Run(ads.videoSeconds + 0.1f);
  EXPECT_EQ(Vars::currentLevel, 5);
  EXPECT_EQ(events.events(), std::vector<std::string>{"Level Skipped"});
  EXPECT_EQ(log.Count("SUCCES SkipLevel"), 1);
  // The next video, from the other button, is granted once as well.
  WaitReady();
  side->ShowRewardedVideo();
  Run(ads.videoSeconds + 0.1f);
  EXPECT_EQ(Vars::currentLevel, 6);
  EXPECT_EQ(events.events().size(), 2u);
}

TEST_F(RewardedVideo, SkipOnTheLastLevelWrapsToTheFirst) {
  AdManager* ad = MakeButton(AdManager::VideoName::skipVideo);
  WaitReady();
  // MaxLevel - 1 is the last level's index, so one step further comes round to 0.
  Vars::currentLevel = Vars::MaxLevel - 1;
  ad->ShowRewardedVideo();
  Run(ads.videoSeconds + 0.1f);
  EXPECT_EQ(Vars::currentLevel, 0);
}

TEST_F(RewardedVideo, WatchedDoubleVideoDoublesAndContinuesWithoutAClick) {
  AdManager* ad = MakeButton(AdManager::VideoName::doubleDiamonds);
  fsl->btnDouble = ad->myButton;
  fsl->SetFinalData(0.5f, 0);
  Run(3.0f);  // meter done, video loaded meanwhile
  ASSERT_EQ(fsl->bonusDiamonds, 100);
  ASSERT_TRUE(ad->myButton->interactable);
  ad->myButton->onClick.Invoke();
  Run(ads.videoSeconds + 0.1f);
  EXPECT_EQ(fsl->bonusDiamonds, 200);
  EXPECT_EQ(fsl->txtDiamondSlash->text, "200");
  EXPECT_EQ(Vars::diamonds, 200);
  EXPECT_FALSE(ad->sceneObject()->isShown());  // the result screen hides its buttons
  Run(2.0f);
  EXPECT_EQ(Vars::currentLevel, 1);
  EXPECT_EQ(Vars::diamonds, 200);
  EXPECT_EQ(events.events(), std::vector<std::string>{"Level Complete"});
}

TEST_F(RewardedVideo, ShowingBeforeReadyReportsAnErrorAndGrantsNothing) {
  LogCapture log;
  AdManager* ad = MakeButton(AdManager::VideoName::skipVideo);
  // Calls the handler directly, as the button is not clickable yet, to reach the service's own
  // refusal.
  ad->ShowRewardedVideo();
  Run(2.0f);
  EXPECT_TRUE(log.Contains("no video ready for placement SkipLevel", LogLevel::Error));
  EXPECT_TRUE(ads.shown().empty());
  EXPECT_EQ(Vars::currentLevel, 0);
}

TEST_F(RewardedVideo, DestroyedButtonLeavesTheService) {
  AdManager* ad = MakeButton(AdManager::VideoName::skipVideo);
  EXPECT_EQ(Listeners(), 1);
  SceneObject::Destroy(ad->sceneObject());
  engine.Frame(kDt);
  EXPECT_EQ(Listeners(), 0);
  Run(1.0f);  // the ready callback finds no stale listener
}

}  // namespace
}  // namespace cmtest

namespace cmtest {
namespace {

// Writes each callback down as a line of text, so one comparison checks kind, placement, result
// and order together.
struct Recorder : AdService::Listener {
  std::vector<std::string> calls;
  void OnAdReady(const std::string& p) override { calls.push_back("ready " + p); }
  void OnAdError(const std::string& m) override { calls.push_back("error " + m); }
  void OnAdStart(const std::string& p) override { calls.push_back("start " + p); }
  void OnAdFinish(const std::string& p, AdService::ShowResult r) override {
    calls.push_back("finish " + p + " " + ToString(r));
  }
};

TEST(LocalAds, LoadsPlaysAndReloadsOnItsOwnClock) {
  LocalAdService ads;
  ads.placements = {"SkipLevel"};
  Recorder r;
  ads.AddListener(&r);
  ads.AddListener(&r);  // once only
  EXPECT_FALSE(ads.IsReady("SkipLevel"));
  ads.Initialize("1234567", true);
  ads.Initialize("7654321", false);  // a second initialisation changes nothing
  EXPECT_EQ(ads.gameId(), "1234567");
  // 0.4 seconds fall short of the ready delay and a further 0.1 reaches it; time is passed in
  // through Step, so the test need not wait.
  ads.Step(0.4f);
  EXPECT_FALSE(ads.IsReady("SkipLevel"));
  ads.Step(0.1f);
  EXPECT_TRUE(ads.IsReady("SkipLevel"));
  EXPECT_FALSE(ads.IsReady("DoubleDiamonds"));  // not offered here
  ads.Show("SkipLevel");
  EXPECT_FALSE(ads.IsReady("SkipLevel"));  // playing
  // Within 1.5 seconds of Show the video finishes and the next one loads, which gives the start,
  // finish and second ready lines.
  ads.Step(1.0f);
  ads.Step(0.5f);
  // Taken out before the last step, so whatever that step brings must not be recorded. The list
  // also shows each callback once, although the recorder was added twice.
  ads.RemoveListener(&r);
  ads.Step(1.0f);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"ready SkipLevel", "start SkipLevel", "finish SkipLevel finished",
                                               "ready SkipLevel"}));
}

// A process-wide service outlives the scenes that register with it: a torn-down scene's video
// buttons are let go with it, and a later scene's ready callbacks reach only its own buttons.
TEST(LocalAds, LetsGoOfTheButtonsOfATornDownScene) {
  LocalAdService ads;
  AdService::Scope scope(&ads);
  ads.placements = {"SkipLevel"};
  auto button = [] {
    SceneObject* o = SceneObject::Create("skipButton");
    o->SetShown(false);
    o->AddBehaviour<Button>();
    auto* ad = o->AddBehaviour<AdManager>();
    ad->videoName = AdManager::VideoName::skipVideo;
    o->SetShown(true);
    return ad;
  };
  {
    Engine first;
    button();
    first.Frame(0.02f);
    EXPECT_EQ(ads.listenerCount(), 1u);
  }
  EXPECT_EQ(ads.listenerCount(), 0u);
  Engine second;
  AdManager* ad = button();
  ads.Step(ads.readyDelay + 0.05f);  // the ready callback; a kept freed button would be read here
  EXPECT_EQ(ads.listenerCount(), 1u);
  EXPECT_TRUE(ad->myButton->interactable);
}

}  // namespace
}  // namespace cmtest
