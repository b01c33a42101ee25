/*
 * Starts the app-events and attribution services and forwards named events to the first.
 * HookIntoGame only stores the two start functions in GameHooks; the services start when those
 * hooks are called.
 */
#include "services/Analytics.h"

#include "game/GameHooks.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AppEventsService.h"
#include "platform/services/AttributionAgent.h"
#include "platform/services/AttributionService.h"
#include "services/ServicesConfig.h"

namespace cm {

void Analytics::StartAppEvents() {
  AppEventsService& events = AppEventsService::Get();
  if (events.IsInitialized()) {
    events.ActivateApp();
  } else {
    // Activation waits in the callback, because the service is not initialised yet at this point.
    events.Init([] { AppEventsService::Get().ActivateApp(); });
  }
}

void Analytics::StartAttribution(const std::string& appToken) {
  AttributionService::Config config(appToken, AttributionService::Environment::Production, true);
  config.setLogLevel(AttributionService::LogLevel::Info);
  config.setSendInBackground(true);
  SceneObject::Create("Attribution")->AddBehaviour<AttributionAgent>();
  AttributionService::Get().Start(config);
}

void Analytics::HookIntoGame() {
  GameHooks::StartAppEvents = StartAppEvents;
  // The token is read when the hook runs, not when it is installed.
  GameHooks::StartAttribution = [] { StartAttribution(ServicesConfig::attributionAppToken()); };
}

void Analytics::LogEvent(const std::string& name) { AppEventsService::Get().LogAppEvent(name); }

}  // namespace cm
