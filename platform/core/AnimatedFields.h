// AnimatedFields: lets an animator clip drive named float fields of a behaviour.
// A behaviour that wants its fields animated also derives from this and answers by name.
#pragma once

#include <string>

namespace cm {

class AnimatedFields {
 public:
  virtual ~AnimatedFields() = default;
  /// False when the behaviour has no field of that name.
  virtual bool SetAnimatedFloat(const std::string& field, float value) = 0;
  virtual bool GetAnimatedFloat(const std::string& field, float& value) const = 0;
};

}  // namespace cm
