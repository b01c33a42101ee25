// AttributionService: the install-attribution service. It only needs to be started: a
// configuration (app token, environment, log level, background sending) and a behaviour of the
// service on a scene object of its own. The service in use is the installed one, else the
// process's local one (LocalAttributionService).
#pragma once

#include <string>
#include <utility>

namespace cm {

class AttributionService {
 public:
  enum class Environment { Sandbox, Production };
  /// Numbered 1 to 7 as the service numbers them.
  enum class LogLevel { Verbose = 1, Debug, Info, Warn, Error, Assert, Suppress };

  struct Config {
    Config(std::string token, Environment env, bool allowSuppress)
        : appToken(std::move(token)), environment(env), allowSuppressLogLevel(allowSuppress) {}
    std::string appToken;
    Environment environment;
    bool allowSuppressLogLevel;
    LogLevel logLevel = LogLevel::Info;
    bool sendInBackground = false;
    void setLogLevel(LogLevel l) { logLevel = l; }
    void setSendInBackground(bool on) { sendInBackground = on; }
  };

  virtual ~AttributionService() = default;
  virtual void Start(const Config& config) = 0;
  virtual bool started() const = 0;

  static AttributionService& Get();
  static void Install(AttributionService* s) { installed_ = s; }

  class Scope {
   public:
    explicit Scope(AttributionService* s) : previous_(installed_) { installed_ = s; }
    ~Scope() { installed_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    AttributionService* previous_;
  };

 private:
  static inline AttributionService* installed_ = nullptr;
};

const char* ToString(AttributionService::Environment e);

}  // namespace cm
