#include "ui/RunPause.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace cm {

void RunPause::Pause() {
  RunPause* p = current;
  if (!p || Time::paused()) return;
  Time::setPaused(true);
  if (AudioMixer* m = AudioMixer::current()) m->StopAll();
  if (p->panel) p->panel->SetShown(true);
  Log::Info("pause: the window is out of sight; tap to resume");
}

void RunPause::Resume() {
  if (panel) panel->SetShown(false);
  Time::setPaused(false);
  Log::Info("pause: resumed");
}

bool RunPause::paused() { return Time::paused(); }

// A game torn down while paused leaves no frozen clock to the next one.
void RunPause::OnDestroy() { Time::setPaused(false); }

}  // namespace cm
