#include "services/ServicesConfig.h"

#include <cstdlib>

namespace cm {

namespace {
std::string FromEnv(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : std::string(fallback);
}
}  // namespace

std::string ServicesConfig::adGameId() { return FromEnv("CARVEMOOR_AD_GAME_ID", kDefaultAdGameId); }

bool ServicesConfig::adTestMode() { return FromEnv("CARVEMOOR_AD_TEST_MODE", "1") != "0"; }

std::string ServicesConfig::attributionAppToken() {
  return FromEnv("CARVEMOOR_ATTRIBUTION_TOKEN", kDefaultAttributionAppToken);
}

}  // namespace cm
