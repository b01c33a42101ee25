/*
 * Checks a clip's format on construction and throws invalid_argument, so samples() and length()
 * never divide by zero.
 */
#include "platform/audio/AudioClip.h"

#include <stdexcept>

namespace cm {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples)) {
  // Must precede the modulo below, which divides by channels_. The checks read members because the
  // parameters were moved from.
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument("AudioClip \"" + name_ + "\": " + std::to_string(channels_) + " channels (1 or 2)");
  if (frequency_ <= 0)
    throw std::invalid_argument("AudioClip \"" + name_ + "\": sample rate " + std::to_string(frequency_));
  // Three stereo samples are refused (3 % 2 = 1); an empty clip passes.
  if (data_.size() % static_cast<size_t>(channels_) != 0)
    throw std::invalid_argument("AudioClip \"" + name_ + "\": " + std::to_string(data_.size()) +
                                " samples is not a whole number of stereo frames");
}

}  // namespace cm
