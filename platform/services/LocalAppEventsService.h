// LocalAppEventsService: app events kept on the machine. Every event is logged
// ("app event: Level Started") and the latest kKept are recorded in order, so tests and the run
// report can read them; a long run keeps no more than that (the older ones are counted).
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

  /// How many of the latest events are kept.
  static constexpr size_t kKept = 1000;
  /// The latest kKept events logged (every one in a run with fewer), in order.
  const std::vector<std::string>& events() const { return events_; }
  /// Events logged before those kept, which are no longer listed.
  long droppedEvents() const { return dropped_; }
  int initCalls() const { return initCalls_; }
  int activations() const { return activations_; }
  void ClearEvents() {
    events_.clear();
    dropped_ = 0;
  }

 private:
  bool initialized_ = false;
  int initCalls_ = 0;
  int activations_ = 0;
  std::vector<std::string> events_;
  long dropped_ = 0;
};

}  // namespace cm
