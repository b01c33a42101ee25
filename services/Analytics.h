// Analytics: the start of the app-events and attribution services and the app events the game
// reports. HookIntoGame() has the game controller call StartAppEvents() in its set-up and
// StartAttribution(ServicesConfig::attributionAppToken()) at the end of its start; the app calls
// it before it builds the scene. Events are one of the six names below.
#pragma once

#include <string>

namespace cm {

class Analytics {
 public:
  static inline const std::string LevelStarted = "Level Started";
  static inline const std::string LevelRestart = "Level Restart";
  static inline const std::string LevelFailed = "Level Failed";
  static inline const std::string TutorialComplete = "Tutorial Complete";
  static inline const std::string LevelSkipped = "Level Skipped";
  static inline const std::string LevelComplete = "Level Complete";

  /// Activates the app at the app-events service, initialising the service first when needed.
  static void StartAppEvents();
  /// Configures (production, suppressible logging, log level info, background sending) and
  /// starts the attribution service, its behaviour on a new scene object.
  static void StartAttribution(const std::string& appToken);
  /// Installs the two start-ups in the game controller's hooks (GameHooks).
  static void HookIntoGame();
  /// Sends one app event: the name only, no value, no parameters.
  static void LogEvent(const std::string& name);
};

}  // namespace cm
