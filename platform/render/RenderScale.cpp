/*
 * Turns frame times into a step on the ladder of levels, which only Observe moves and Scale
 * multiplies by the pixel cap.
 */
#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace cm {

bool RenderScale::Observe(double seconds) {
  const double ms = seconds * 1000;
  // Written as a negated test so that a NaN is turned away too.
  if (!(ms > 0) || ms > o_.stallMs) return false;
  frames_.push_back(ms);
  if (static_cast<int>(frames_.size()) < o_.window) return false;
  std::nth_element(frames_.begin(), frames_.begin() + frames_.size() / 2, frames_.end());
  lastMedian_ = frames_[frames_.size() / 2];
  frames_.clear();
  ++sinceRaise_;
  const int last = static_cast<int>(std::size(kLevels)) - 1;
  if (wait_ == 0) wait_ = o_.raiseAfter;
  if (lastMedian_ > o_.slowMs) {
    good_ = 0;
    if (step_ == last) return false;
    // The raise did not hold: the next one waits twice as long.
    if (sinceRaise_ <= 2) wait_ = std::min(wait_ * 2, 64);
    ++step_;
    return true;
  }
  if (lastMedian_ > o_.roomMs || step_ == 0) {
    good_ = 0;
    return false;
  }
  if (++good_ < wait_) return false;
  good_ = 0;
  --step_;
  sinceRaise_ = 0;
  return true;
}

float RenderScale::Scale(int width, int height) const {
  const double pixels = static_cast<double>(std::max(width, 1)) * std::max(height, 1);
  // The root is there because the scale applies to both sides: twice the allowed pixels gives
  // about 0.71 each way.
  const double cap = std::min(1.0, std::sqrt(o_.maxPixels / pixels));
  return static_cast<float>(cap) * kLevels[step_];
}

}  // namespace cm
