// BuildingDetect: destroys every object named `bld` that enters its trigger.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace cm {

class BuildingDetect : public BehaviourT<BuildingDetect> {
 public:
  std::string bld = "bld";
  void OnOverlapEnter(Collider* other) override;
};

}  // namespace cm
