#include "platform/services/LocalAppEventsService.h"

#include "platform/core/Log.h"

namespace cm {

AppEventsService& AppEventsService::Get() {
  static LocalAppEventsService local;
  return installed_ ? *installed_ : local;
}

void LocalAppEventsService::Init(std::function<void()> onInitComplete) {
  ++initCalls_;
  initialized_ = true;
  Log::Info("app events: initialised");
  // Runs after the flag is set, so the callback already sees an initialised service; an empty
  // callback is skipped.
  if (onInitComplete) onInitComplete();
}

void LocalAppEventsService::ActivateApp() {
  ++activations_;
  Log::Info("app events: app activated");
}

void LocalAppEventsService::LogAppEvent(const std::string& name) {
  if (events_.size() == kKept) {
    // A thousand moves a level at most: cheaper than the memory of every event of a long run.
    events_.erase(events_.begin());
    ++dropped_;
  }
  events_.push_back(name);
  Log::Info("app event: " + name);
}

}  // namespace cm
