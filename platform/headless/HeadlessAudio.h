// HeadlessAudio: an audio output without a device. As an engine system it mixes, each frame, as
// many frames as the frame time covers (real time), and keeps them when capture is on, so tests
// can read what would have been heard. It installs its mixer while it lives.
#pragma once

#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"

namespace cm {

class HeadlessAudio : public EngineSystem {
 public:
  explicit HeadlessAudio(int sampleRate = 44100);
  ~HeadlessAudio() override;
  HeadlessAudio(const HeadlessAudio&) = delete;
  HeadlessAudio& operator=(const HeadlessAudio&) = delete;

  AudioMixer& mixer() { return mixer_; }
  /// Keep mixed frames in output() (off by default so long runs do not grow memory).
  void SetCapture(bool on) { capture_ = on; }
  /// Mixes `frames` frames now.
  void Render(int frames);
  /// Interleaved stereo frames mixed while capturing.
  const std::vector<float>& output() const { return output_; }

  /// Engine phase 7: mixes the frame's worth of audio.
  void Render() override;

 private:
  AudioMixer mixer_;
  std::vector<float> output_;
  std::vector<float> scratch_;
  double pending_ = 0;
  bool capture_ = false;
};

}  // namespace cm
