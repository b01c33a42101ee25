#include "content/SoundTable.h"

#include "game/SoundNames.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/SceneObject.h"
#include "ui/SoundController.h"

namespace cm {

const std::vector<SoundTable::Sound>& SoundTable::All() {
  using W = SoundSynth::Wave;
  using N = SoundNames;
  const auto Note = SoundSynth::Note;
  static const std::vector<Sound> all = {
      // A low thump with a dull knock and a burst of dark noise.
      {&N::sCollision,
       {{W::Sine, 0, 0.42f, 150, 55, 1.0f, 8, 0.002f},
        {W::Triangle, 0, 0.14f, 330, 250, 0.35f, 24},
        {W::Noise, 0, 0.09f, 700, 300, 1.2f, 35, 0.001f}}},
      // A swish that falls in pitch, a bright edge and a click at the start.
      {&N::sCut,
       {{W::Noise, 0, 0.2f, 4200, 900, 1.6f, 12, 0.015f},
        {W::Sine, 0, 0.14f, 2300, 1700, 0.22f, 26},
        {W::Noise, 0, 0.012f, 6000, 6000, 0.9f, 0, 0.0005f}}},
      // The result screen drops in: a falling whoop with a breath of air.
      {&N::sfall,
       {{W::Triangle, 0, 0.5f, 720, 230, 0.8f, 3.5f, 0.01f, 0.015f},
        {W::Sine, 0, 0.5f, 360, 115, 0.4f, 4},
        {W::Noise, 0, 0.3f, 2000, 600, 0.9f, 9, 0.03f}}},
      // A hollow wooden knock.
      {&N::sboxHit,
       {{W::Sine, 0, 0.16f, 240, 185, 1.0f, 26, 0.001f},
        {W::Triangle, 0, 0.06f, 640, 560, 0.4f, 55},
        {W::Noise, 0, 0.015f, 3000, 3000, 0.8f, 0, 0.0005f}}},
      // A quick rising arpeggio with a shimmer over it.
      {&N::sstar,
       {{W::Sine, 0.00f, 0.26f, Note(15), Note(15), 0.7f, 9},
        {W::Sine, 0.06f, 0.26f, Note(19), Note(19), 0.7f, 9},
        {W::Sine, 0.12f, 0.26f, Note(22), Note(22), 0.7f, 9},
        {W::Sine, 0.18f, 0.36f, Note(27), Note(27), 0.8f, 7},
        {W::Sine, 0.18f, 0.36f, Note(39), Note(39), 0.12f, 10, 0.02f, 0.01f}}},
      // A bright major chord rolled upward.
      {.name = &N::sperfect,
       .layers = {{W::Triangle, 0.00f, 0.3f, Note(3), Note(3), 0.55f, 8},
                  {W::Triangle, 0.05f, 0.3f, Note(7), Note(7), 0.55f, 8},
                  {W::Triangle, 0.10f, 0.34f, Note(10), Note(10), 0.6f, 7},
                  {W::Sine, 0.10f, 0.34f, Note(22), Note(22), 0.15f, 10}},
       .unplayed = true},
      // A bell: a clear note, its octave, a faint inharmonic partial and a sparkle on top.
      {&N::sperfectf,
       {{W::Sine, 0, 0.5f, Note(15), Note(15), 0.8f, 6},
        {W::Sine, 0, 0.36f, Note(27), Note(27), 0.3f, 9},
        {W::Sine, 0, 0.24f, Note(15) * 2.76f, Note(15) * 2.76f, 0.12f, 14},
        {W::Noise, 0, 0.012f, 7000, 7000, 0.35f, 0, 0.0005f}}},
      // A glide upward with a twinkle of high notes.
      {&N::scrown,
       {{W::Sine, 0, 0.34f, Note(12), Note(24), 0.7f, 5, 0.01f},
        {W::Sine, 0.12f, 0.2f, Note(31), Note(31), 0.25f, 14},
        {W::Sine, 0.2f, 0.24f, Note(36), Note(36), 0.22f, 12},
        {W::Triangle, 0, 0.34f, Note(0), Note(12), 0.25f, 6, 0.01f}}},
      // A short upward pop with a click.
      {&N::splus,
       {{W::Sine, 0, 0.13f, 520, 1000, 1.0f, 16, 0.002f},
        {W::Sine, 0.03f, 0.1f, 1560, 2000, 0.2f, 25},
        {W::Noise, 0, 0.01f, 4000, 4000, 0.6f, 0, 0.0005f}}},
      // Two soft bell notes, a fifth apart, over a light tick.
      {&N::sgate,
       {{W::Sine, 0, 0.3f, Note(10), Note(10), 0.8f, 11},
        {W::Sine, 0, 0.2f, Note(22), Note(22), 0.18f, 18},
        {W::Sine, 0.075f, 0.34f, Note(17), Note(17), 0.8f, 10},
        {W::Sine, 0.075f, 0.2f, Note(29), Note(29), 0.15f, 18},
        {W::Noise, 0, 0.01f, 5000, 5000, 0.5f, 0, 0.0005f}}},
      // A button press: a short soft tap, a dull body under a muted tick, well below the effects.
      {&N::sclick,
       {{W::Sine, 0, 0.035f, 1250, 900, 1.0f, 90, 0.001f},
        {W::Noise, 0, 0.008f, 3200, 2400, 0.5f, 0, 0.0005f}},
       SoundSynth::kClickPeak},
  };
  return all;
}

std::shared_ptr<AudioClip> SoundTable::Make(const Sound& sound) {
  return SoundSynth::Make(*sound.name, sound.layers, sound.peak);
}

SoundController* SoundTable::Build() {
  SceneObject* soundObj = SceneObject::Create("Sound");
  soundObj->SetShown(false);
  AudioPlayer* src = soundObj->AddBehaviour<AudioPlayer>();
  src->volume = 0.8f;
  SoundController* sound = soundObj->AddBehaviour<SoundController>();
  sound->audio = src;
  int id = 0;
  for (const Sound& s : All()) sound->clips.push_back({id++, Make(s), *s.name});
  soundObj->SetShown(true);
  return sound;
}

}  // namespace cm
