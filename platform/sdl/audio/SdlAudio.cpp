#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <string>

#include "platform/Log.h"

namespace cm {

SdlAudio::SdlAudio() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silent");
      return;
    }
    ownsSubsystem_ = true;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // No allowed changes: SDL converts our float stereo to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silent");
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return;
  }
  mixer_ = std::make_unique<AudioMixer>(have.freq);
  AudioMixer::Install(mixer_.get());
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (mixer_) AudioMixer::Uninstall(mixer_.get());
  if (device_) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, uint8_t* stream, int len) {
  auto* a = static_cast<SdlAudio*>(self);
  int frames = len / static_cast<int>(sizeof(float) * 2);
  a->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace cm
