#include "services/ServicesConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/Log.h"

namespace cm {

namespace {
bool AllOf(const std::string& s, size_t length, bool (*ok)(char)) {
  return s.size() == length && std::all_of(s.begin(), s.end(), ok);
}

bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool LowerOrDigit(char c) { return Digit(c) || (c >= 'a' && c <= 'z'); }

// An override that does not have the service's form is reported and the shipped value used;
// the value itself is never logged (the token is a credential).
std::string FromEnv(const char* name, const char* fallback, size_t length, bool (*ok)(char),
                    const char* form) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  std::string value(v);
  if (AllOf(value, length, ok)) return value;
  Log::Error(std::string(name) + ": expected " + form + ", got " + std::to_string(value.size()) +
             " characters; using the shipped value");
  return fallback;
}
}  // namespace

std::string ServicesConfig::adGameId() {
  return FromEnv("CARVEMOOR_AD_GAME_ID", kDefaultAdGameId, 7, Digit, "seven decimal digits");
}

bool ServicesConfig::adTestMode() {
  const char* v = std::getenv("CARVEMOOR_AD_TEST_MODE");
  return !(v && std::string(v) == "0");
}

std::string ServicesConfig::attributionAppToken() {
  return FromEnv("CARVEMOOR_ATTRIBUTION_TOKEN", kDefaultAttributionAppToken, 12, LowerOrDigit,
                 "12 lowercase letters and digits");
}

}  // namespace cm
