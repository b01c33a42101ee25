// AudioClip: float samples in [-1, 1], mono or stereo (interleaved), at a sample rate.
// Clips are made in code (synthesised) and shared between sources.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cm {

class AudioClip {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);
  /// channels is 1 or 2; `samples` is interleaved, frames * channels long.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples) {
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(samples));
  }

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  /// Frames (samples per channel).
  int samples() const { return static_cast<int>(data_.size()) / channels_; }
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  const std::vector<float>& data() const { return data_; }
  /// Sample of `channel` at frame `frame` (0 outside the clip).
  float Sample(int frame, int channel) const {
    if (frame < 0 || frame >= samples()) return 0.0f;
    return data_[static_cast<size_t>(frame) * channels_ + (channels_ == 1 ? 0 : channel)];
  }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<float> data_;
};

}  // namespace cm
