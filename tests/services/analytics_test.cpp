// App-events and attribution start-up, and the six app events along the game's roads.
#include <string>
#include <vector>

#include "game/GameHooks.h"
#include "platform/services/AttributionAgent.h"
#include "platform/services/LocalAppEventsService.h"
#include "services/Analytics.h"
#include "services/ServicesConfig.h"
#include "UiScene.h"

namespace cmtest {
namespace {

// The app's start-up: the game controller starts the services.
class AppEvents : public UiScene {
 protected:
  // The hooks go in first because the game controller is set up inside UiScene::SetUp, and the
  // tests expect that set-up to have reached the service already.
  void SetUp() override {
    Analytics::HookIntoGame();
    UiScene::SetUp();
  }
  // The hooks are static and outlive the fixture, so they are cleared to keep later tests in the
  // same process from starting these services.
  void TearDown() override {
    GameHooks::StartAppEvents = nullptr;
    GameHooks::StartAttribution = nullptr;
    UiScene::TearDown();
  }
};

TEST_F(AppEvents, ControllerSetUpInitialisesOnceThenOnlyActivates) {
  // The fixture's game controller was set up against a fresh service.
  EXPECT_TRUE(events.IsInitialized());
  EXPECT_EQ(events.initCalls(), 1);
  EXPECT_EQ(events.activations(), 1);  // from the completion handler
  SceneObject* second = SceneObject::Create("second controller");
  // The object stays hidden while it is put together, so the controller is already disabled when
  // it is shown. Its set-up still reaches the service, taking activations from 1 to 2 without a
  // second Init.
  second->SetShown(false);
  second->AddBehaviour<GameController>()->setEnabled(false);
  second->SetShown(true);
  EXPECT_EQ(events.initCalls(), 1);
  EXPECT_EQ(events.activations(), 2);
  // Points the static controller pointer back at the fixture's own controller, whatever the second
  // one's set-up left there.
  GameController::gc = game;
}

TEST(AppEventsStart, InitialisationThatCompletesLaterActivatesThen) {
  // Keeps the completion handler instead of calling it and reports itself uninitialised, so an
  // activation can come from nowhere but the handler, which the test calls by hand.
  struct LateService : LocalAppEventsService {
    std::function<void()> pending;
    void Init(std::function<void()> done) override { pending = std::move(done); }
    bool IsInitialized() const override { return false; }
  } service;
  AppEventsService::Scope scope(&service);
  Analytics::StartAppEvents();
  EXPECT_EQ(service.activations(), 0);
  service.pending();
  EXPECT_EQ(service.activations(), 1);
}

TEST_F(AppEvents, AttributionStartsWithTheConfiguredToken) {
  size_t before = engine.scene().objectCount();
  Analytics::StartAttribution(ServicesConfig::attributionAppToken());
  ASSERT_TRUE(attribution.started());
  const AttributionService::Config& c = *attribution.config();
  EXPECT_EQ(c.appToken, "h3xq8rnm2cwy");
  EXPECT_EQ(c.environment, AttributionService::Environment::Production);
  EXPECT_TRUE(c.allowSuppressLogLevel);
  EXPECT_EQ(static_cast<int>(c.logLevel), 3);
  EXPECT_TRUE(c.sendInBackground);
  // Starting adds a single object to the scene, and the next check expects it at the end of the
  // list with the agent on it.
  EXPECT_EQ(engine.scene().objectCount(), before + 1);
  EXPECT_NE(engine.scene().objects().back()->GetBehaviour<AttributionAgent>(), nullptr);
}

TEST(ServiceSettings, OverridesOfTheWrongFormAreReportedAndTheDefaultKept) {
  struct Case {
    const char* variable;
    const char* value;
    // A plain function pointer, so that each row names the reader belonging to its variable.
    std::string (*read)();
    std::string expected;
    bool error;
  };
  const std::string id = ServicesConfig::kDefaultAdGameId, token = ServicesConfig::kDefaultAttributionAppToken;
  Log::SetEcho(false);
  // For the game id, seven digits are taken, while six digits or a letter among them give the
  // default and an error. For the token, twelve lower-case letters and digits are taken, while
  // capitals or a thirteenth character are refused.
  for (const Case& c : {Case{"CARVEMOOR_AD_GAME_ID", "7654321", ServicesConfig::adGameId, "7654321", false},
                        Case{"CARVEMOOR_AD_GAME_ID", "765432", ServicesConfig::adGameId, id, true},
                        Case{"CARVEMOOR_AD_GAME_ID", "76543x1", ServicesConfig::adGameId, id, true},
                        Case{"CARVEMOOR_ATTRIBUTION_TOKEN", "q1w2e3r4t5y6", ServicesConfig::attributionAppToken,
                             "q1w2e3r4t5y6", false},
                        Case{"CARVEMOOR_ATTRIBUTION_TOKEN", "Q1W2E3R4T5Y6", ServicesConfig::attributionAppToken,
                             token, true},
                        Case{"CARVEMOOR_ATTRIBUTION_TOKEN", "q1w2e3r4t5y6z", ServicesConfig::attributionAppToken,
                             token, true}}) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    setenv(c.variable, c.value, 1);
    // A new capture for each row, opened before the read, so an error from one row cannot count
    // for the next.
    LogCapture log;
    EXPECT_EQ(c.read(), c.expected);
    unsetenv(c.variable);
    EXPECT_EQ(log.Contains(c.variable, LogLevel::Error), c.error);
    // The variable may be named in the log, but its value must not appear, whether it was accepted
    // or refused.
    for (const LogLine& l : log.lines()) EXPECT_EQ(l.text.find(c.value), std::string::npos) << l.text;
  }
  Log::SetEcho(true);
  // Both variables are unset by now, so getting the defaults shows that the readers do not hold on
  // to an earlier override.
  EXPECT_EQ(ServicesConfig::adGameId(), id);
  EXPECT_EQ(ServicesConfig::attributionAppToken(), token);
}

TEST_F(AppEvents, TokenNeverReachesTheLog) {
  LogCapture log;
  Analytics::StartAttribution("abcdefghijkl");
  for (const LogLine& l : log.lines()) EXPECT_EQ(l.text.find("abcdefghijkl"), std::string::npos) << l.text;
}

TEST_F(AppEvents, FailedRunRestartedAndStartedAgain) {
  SetGates(2);
  Vars::currentLevel = 3;
  ui->JustPlay();
  game->DetectedCollision();
  EXPECT_TRUE(ui->panelCollision->isShown());
  ui->StartGame();
  ui->JustPlay();
  // StartGame after a failure reports the restart, and the JustPlay that follows reports a new
  // start, so one retry gives two events.
  EXPECT_EQ(events.events(),
            (std::vector<std::string>{"Level Started", "Level Failed", "Level Restart", "Level Started"}));
  EXPECT_EQ(Vars::currentLevel, 3);
}

TEST_F(AppEvents, EverySixEventHasItsPlace) {
  ui->JustPlay();
  game->StopTutorial();
  game->DetectedCollision();
  ui->StartGame();
  // Hands over the reward directly, so the skip is tested without playing a video.
  GameController::RewardVideoEnd(Vars::videoSkipLevel);
  fsl->Continue();
  // The frames give Continue time to finish before the list is read; Level Complete is expected
  // last.
  Run(1.6f);
  EXPECT_EQ(events.events(), (std::vector<std::string>{Analytics::LevelStarted, Analytics::TutorialComplete,
                                                       Analytics::LevelFailed, Analytics::LevelRestart,
                                                       Analytics::LevelSkipped, Analytics::LevelComplete}));
  // Repeats the check with the literal names: a changed constant would still pass the comparison
  // above, but not this one.
  EXPECT_EQ(events.events(), (std::vector<std::string>{"Level Started", "Tutorial Complete", "Level Failed",
                                                       "Level Restart", "Level Skipped", "Level Complete"}));
}

TEST_F(AppEvents, UnknownRewardNameDoesNothing) {
  Vars::currentLevel = 2;
  GameController::RewardVideoEnd("doubleDiamonds");
  // Runs two seconds of frames so that a delayed level change or payout would show up too.
  Run(2.0f);
  EXPECT_EQ(Vars::currentLevel, 2);
  EXPECT_EQ(Vars::diamonds, 0);
  EXPECT_TRUE(events.events().empty());
}

// A long run keeps only the latest events: the list stays at its bound, in order, and counts the
// earlier ones it no longer lists.
TEST(LocalAppEvents, KeepsTheLatestEventsAndCountsTheOlderOnes) {
  LocalAppEventsService service;
  const size_t extra = 7;
  // With 7 events over the bound, e0 to e6 fall out, so the list starts at e7 and the drop count
  // is 7.
  for (size_t i = 0; i < LocalAppEventsService::kKept + extra; ++i) service.LogAppEvent("e" + std::to_string(i));
  ASSERT_EQ(service.events().size(), LocalAppEventsService::kKept);
  EXPECT_EQ(service.events().front(), "e" + std::to_string(extra));
  EXPECT_EQ(service.events().back(), "e" + std::to_string(LocalAppEventsService::kKept + extra - 1));
  EXPECT_EQ(service.droppedEvents(), static_cast<long>(extra));
  service.ClearEvents();
  // Clearing resets the drop count along with the list.
  EXPECT_EQ(service.droppedEvents(), 0);
}

}  // namespace
}  // namespace cmtest
