/*
 * Stands in for an attribution service by keeping the last configuration and logging a summary of
 * it; Get hands it out when no other service is installed.
 */
#include "platform/services/LocalAttributionService.h"

#include "platform/core/Log.h"

namespace cm {

AttributionService& AttributionService::Get() {
  static LocalAttributionService local;
  return installed_ ? *installed_ : local;
}

// Any value other than Production reads as "sandbox".
const char* ToString(AttributionService::Environment e) {
  return e == AttributionService::Environment::Production ? "production" : "sandbox";
}

void LocalAttributionService::Start(const Config& config) {
  ++startCalls_;
  // Stored even when logging is suppressed; started() turns true through this.
  config_ = config;
  // Only the token's length goes to the log.
  if (config.logLevel != LogLevel::Suppress)
    Log::Info("attribution: started (" + std::string(ToString(config.environment)) + ", token of " +
              std::to_string(config.appToken.size()) + " characters, log level " +
              std::to_string(static_cast<int>(config.logLevel)) +
              (config.sendInBackground ? ", sending in background)" : ")"));
}

}  // namespace cm
