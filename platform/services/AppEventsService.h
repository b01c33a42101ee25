// AppEventsService: the social network's app-events service. App events are names only: no value,
// no parameters. The service in use is the installed one, else the process's local one
// (LocalAppEventsService), which logs and records every event.
#pragma once

#include <functional>
#include <string>

namespace cm {

class AppEventsService {
 public:
  virtual ~AppEventsService() = default;
  virtual bool IsInitialized() const = 0;
  /// Starts initialisation; `onInitComplete` runs once it is done (it may run inside the call).
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name) = 0;

  static AppEventsService& Get();
  static void Install(AppEventsService* s) { installed_ = s; }

  class Scope {
   public:
    explicit Scope(AppEventsService* s) : previous_(installed_) { installed_ = s; }
    ~Scope() { installed_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    AppEventsService* previous_;
  };

 private:
  static inline AppEventsService* installed_ = nullptr;
};

}  // namespace cm
