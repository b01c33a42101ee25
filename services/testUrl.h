// testUrl: logs the game's store-page link with a time stamp, in two spellings of the stamp.
#pragma once

#include <ctime>
#include <string>

#include "platform/core/Behaviour.h"

namespace cm {

class testUrl : public BehaviourT<testUrl> {
 public:
  void Start() override;
  void FrameTick() override {}

  static inline const std::string kStoreDetails = "https://play.google.com/store/apps/details";
  static inline const std::string kPackageId = "com.brindlewick.carvemoor";
  /// Year in full, then month, day, hour, minute, second with two digits each.
  static std::string StampFull(const std::tm& t);
  /// "yMMddHHmmss": the year without century and without a leading zero, then two digits each.
  static std::string StampShort(const std::tm& t);
  static std::string Link(const std::string& stamp);
};

}  // namespace cm
