/*
 * Lets an animator reach the pulse factor by name; any other name returns false and leaves both
 * values untouched.
 */
#include "ui/BlockPulse.h"

namespace cm {

bool BlockPulse::SetAnimatedFloat(const std::string& field, float value) {
  if (field != "pulse") return false;
  pulse = value;
  return true;
}

bool BlockPulse::GetAnimatedFloat(const std::string& field, float& value) const {
  if (field != "pulse") return false;
  value = pulse;
  return true;
}

}  // namespace cm
