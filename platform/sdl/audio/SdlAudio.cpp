#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace cm {

namespace {
// The sound library prints its own diagnostics straight to stderr while a device is looked
// for (a dozen "ALSA lib ..." lines on a machine without a sound card); SDL's error string
// carries what matters, and the game says it in one line.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
}  // namespace

SdlAudio::SdlAudio() {
  bool opened = false;
  {
    QuietStderr quiet;
    opened = Open();
  }
  if (!opened) Log::Warning(std::string("Audio: no sound device (") + error_ + "); playing silent");
}

bool SdlAudio::Open() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error_ = SDL_GetError();
      return false;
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
    error_ = SDL_GetError();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return false;
  }
  mixer_ = std::make_unique<AudioMixer>(have.freq);
  AudioMixer::Install(mixer_.get());
  SDL_PauseAudioDevice(device_, 0);
  return true;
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
