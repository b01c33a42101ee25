// UI pass and mixer cost: a canvas shaped like the game's (panels, a 5-icon level map, a 20-icon
// gate strip with a layout, a few buttons and texts), one frame with a click, and the mixing of
// one 1024-frame device buffer with 8 overlapping pitched voices.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/RowLayout.h"
#include "platform/widgets/Text.h"

using namespace cm;

namespace {
// Builds the scenes and sounds for two timing loops and keeps setup out of the measured part. The
// UI case builds one canvas from image boxes made by a shared helper, then times whole engine
// frames, with or without a queued click. The mixer case refills its voices with the timer paused,
// so that just the mix into the output buffer is timed. The engine must exist before the canvas is
// built.
LayoutRect* Box(const std::string& name, LayoutRect* parent, Vector2 pos, Vector2 size) {
  LayoutRect* r = LayoutRect::Create(name, parent);
  r->setSizeDelta(size);
  r->setAnchoredPosition(pos);
  r->sceneObject()->AddBehaviour<Image>();
  return r;
}

void BM_UiFrameWithClick(benchmark::State& state) {
  Engine engine;
  LayoutRect* root = Canvas::Create()->rectTransform();
  LayoutRect* panel = Box("ingamePanel", root, {0, 0}, {1080, 1920});
  // The panel covers the whole 1080 x 1920 area, so its image is taken out of pointer picking.
  panel->GetBehaviour<Image>()->raycastTarget = false;
  LayoutRect* map = Box("levelParent", panel, {0, 700}, {900, 150});
  for (int i = 0; i < 5; ++i) {
    // Centres run from -360 to 360 in steps of 180, which leaves 60 units between icons 120 wide.
    LayoutRect* icon = Box("lvl" + std::to_string(i), map, {-360.0f + 180 * i, 0}, {120, 120});
    LayoutRect* t = LayoutRect::Create("txt", icon);
    t->sceneObject()->AddBehaviour<Text>()->text = std::to_string(i + 1);
  }
  LayoutRect* strip = Box("gatesParent", panel, {0, 850}, {1000, 80});
  strip->sceneObject()->AddBehaviour<RowLayout>();
  for (int i = 0; i < 20; ++i) {
    LayoutRect* g = Box("gate" + std::to_string(i), strip, {0, 0}, {40, 40});
    Box("crown", g, {0, 20}, {30, 30})->sceneObject()->SetShown(i % 3 == 0);
  }
  int clicks = 0;
  for (int i = 0; i < 4; ++i)
    Box("btn" + std::to_string(i), panel, {-300.0f + 200 * i, -700}, {160, 100})
        ->sceneObject()
        ->AddBehaviour<Button>()
        ->onClick.AddListener([&] { ++clicks; });
  // The centre of btn0, whose offset is -300 + 200 * 0 = -300 across and -700 up. Move the buttons
  // and this point has to move with them.
  Vector2 at = root->screenRect().center() + Vector2(-300, -700);
  const bool click = state.range(0) != 0;
  for (auto _ : state) {
    // Press and release are both queued before the frame, so a single Frame call has the whole
    // click to handle.
    if (click) {
      Input::QueuePointerDown(at);
      Input::QueuePointerUp(at);
    }
    engine.Frame(0.016f);
  }
  // Without this check a click that misses would still give a plausible time, but for a frame
  // without the button's work.
  if (click && clicks == 0) state.SkipWithError("the button was not clicked");
}
BENCHMARK(BM_UiFrameWithClick)->Arg(0)->Arg(1);

void BM_MixEightVoices(benchmark::State& state) {
  AudioMixer mixer(44100);
  std::vector<float> s(44100);
  for (size_t i = 0; i < s.size(); ++i) s[i] = std::sin(0.03f * static_cast<float>(i));
  auto clip = AudioClip::Create("tone", 1, 44100, s);
  // Room for 1024 frames of two interleaved samples each.
  std::vector<float> out(2048);
  for (auto _ : state) {
    // The voices start afresh in each iteration: the clip lasts 44100 frames, so voices left
    // running would end after about 43 buffers of 1024 and the loop would then time silence.
    state.PauseTiming();
    mixer.StopAll();
    for (int v = 0; v < 8; ++v) mixer.Play(clip, 0.1f, 0.95f + 0.0125f * v);
    state.ResumeTiming();
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixEightVoices);
}  // namespace
