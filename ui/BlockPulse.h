// BlockPulse: the "Collect" and "Crown" pulses of the block, as a scale factor that the block
// parent's animator drives ("Field.pulse", 1 at rest). The factor is only drawn (ViewNudge
// applies it while the main camera draws), so the block's colliders never grow with it.
#pragma once

#include <string>

#include "platform/core/AnimatedFields.h"
#include "platform/core/Behaviour.h"

namespace cm {

class BlockPulse : public BehaviourT<BlockPulse>, public AnimatedFields {
 public:
  float pulse = 1;

  bool SetAnimatedFloat(const std::string& field, float value) override;
  bool GetAnimatedFloat(const std::string& field, float& value) const override;
};

}  // namespace cm
