// SdlAudio: the sound device through SDL2. It opens the default device (float stereo, 44.1 kHz
// asked for; SDL converts) and mixes the voices in the device callback. With no device it logs
// one line and installs nothing, so the game goes on silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"

namespace cm {

class SdlAudio {
 public:
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open() const { return device_ != 0; }
  AudioMixer* mixer() { return mixer_.get(); }

 private:
  static void Callback(void* self, uint8_t* stream, int len);
  bool Open();
  std::string error_;
  std::unique_ptr<AudioMixer> mixer_;
  uint32_t device_ = 0;
  bool ownsSubsystem_ = false;
};

}  // namespace cm
