// LocalAppEventsService: app events kept on the machine. Every event is logged
// ("app event: Level Started") and recorded in order, so tests and the run report can read them.
// Initialisation completes inside Init.
#pragma once

#include <string>
#include <vector>

#include "platform/services/AppEventsService.h"

namespace cm {

class LocalAppEventsService : public AppEventsService {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name) override;

  /// Every event logged, in order.
  const std::vector<std::string>& events() const { return events_; }
  int initCalls() const { return initCalls_; }
  int activations() const { return activations_; }
  void ClearEvents() { events_.clear(); }

 private:
  bool initialized_ = false;
  int initCalls_ = 0;
  int activations_ = 0;
  std::vector<std::string> events_;
};

}  // namespace cm
