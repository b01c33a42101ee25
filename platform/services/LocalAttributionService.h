// LocalAttributionService: install attribution kept on the machine. Start records the
// configuration and logs it (the token masked: it is a credential of the app at the service).
#pragma once

#include <optional>

#include "platform/services/AttributionService.h"

namespace cm {

class LocalAttributionService : public AttributionService {
 public:
  void Start(const Config& config) override;
  bool started() const override { return config_.has_value(); }
  /// The configuration of the last start.
  const std::optional<Config>& config() const { return config_; }
  int startCalls() const { return startCalls_; }

 private:
  std::optional<Config> config_;
  int startCalls_ = 0;
};

}  // namespace cm
