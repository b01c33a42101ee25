// AdService: the rewarded-video ad service as the game sees it.
//
// Callers register listeners, initialise once with the game identifier, ask whether a placement
// has a video ready and show it; the service answers through the listener callbacks. The service
// in use is the installed one, else the process's local one (LocalAdService), so code can always
// call AdService::Get(). Callbacks arrive on the main thread.
#pragma once

#include <string>

namespace cm {

class AdService {
 public:
  enum class ShowResult { Failed, Skipped, Finished };

  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnAdReady(const std::string& placement) = 0;
    virtual void OnAdError(const std::string& message) = 0;
    virtual void OnAdStart(const std::string& placement) = 0;
    virtual void OnAdFinish(const std::string& placement, ShowResult result) = 0;
  };

  virtual ~AdService() = default;
  /// A listener stays registered until removed; remove it before it is destroyed.
  virtual void AddListener(Listener* l) = 0;
  virtual void RemoveListener(Listener* l) = 0;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsReady(const std::string& placement) const = 0;
  virtual void Show(const std::string& placement) = 0;

  static AdService& Get();
  /// Makes `s` the service in use (null: back to the local one). The caller keeps ownership.
  static void Install(AdService* s) { installed_ = s; }

  /// Installs a service for the lifetime of the scope (tests, the app).
  class Scope {
   public:
    explicit Scope(AdService* s) : previous_(installed_) { installed_ = s; }
    ~Scope() { installed_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    AdService* previous_;
  };

 private:
  static inline AdService* installed_ = nullptr;
};

const char* ToString(AdService::ShowResult r);

}  // namespace cm
