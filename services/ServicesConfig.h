// ServicesConfig: the configuration values of the outside services. Each has its shipped default
// and can be overridden from the environment, so identifiers and tokens live in settings rather
// than in the code that uses them:
//   CARVEMOOR_AD_GAME_ID         the ad service's game identifier (seven decimal digits)
//   CARVEMOOR_AD_TEST_MODE       "0" turns the ad service's test mode off (on by default)
//   CARVEMOOR_ATTRIBUTION_TOKEN  the attribution service's app token (12 lowercase letters/digits)
// An override of the wrong form is logged as an error (naming the variable) and the default used.
#pragma once

#include <string>

namespace cm {

class ServicesConfig {
 public:
  static std::string adGameId();
  static bool adTestMode();
  static std::string attributionAppToken();

  static constexpr const char* kDefaultAdGameId = "4102387";
  static constexpr const char* kDefaultAttributionAppToken = "h3xq8rnm2cwy";
};

}  // namespace cm
