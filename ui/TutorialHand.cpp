#include "ui/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "platform/Image.h"
#include "platform/LayoutRect.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace cm {

namespace {

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

void SetAlpha(SceneObject* o, float a) {
  if (Image* i = o->GetBehaviour<Image>()) i->color.a = a;
}

void Show(SceneObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void TutorialHand::Hide() {
  shown_ = false;
  clock_ = 0;
  Show(hand.get(), false);
  Show(ring.get(), false);
  for (auto& d : trail) Show(d.get(), false);
}

void TutorialHand::FrameTick() {
  Vector2 from, to;
  if (!hand || !wanted || !swipe || !wanted() || !swipe(from, to)) {
    Hide();
    return;
  }
  shown_ = true;
  const float t = std::fmod(clock_, kCycle);
  clock_ += Time::unscaledDeltaTime();

  // How far along the swipe the finger is, how opaque the hand, and how pressed (smaller).
  float along = 0, alpha = 1, press = 1;
  if (t < kPress) {
    alpha = Smooth(t / kPress);
    press = 1.15f - 0.15f * Smooth(t / kPress);
  } else if (t < kPress + kSlide) {
    along = Smooth((t - kPress) / kSlide);
  } else {
    along = 1;
    const float fade = t - kPress - kSlide - kHold;
    if (fade > 0) alpha = 1 - Smooth(fade / kFade);
    press = 1 + 0.1f * Smooth(fade / kFade);
  }
  const bool resting = t >= kPress + kSlide + kHold + kFade;
  tip_ = from + (to - from) * along;

  // Screen pixels to this object's rect, where the pictures are anchored at the bottom left.
  LayoutRect* frame = LayoutRect::Of(sceneObject());
  const Rect r = frame->screenRect();
  const Vector2 k = frame->screenScale();
  auto local = [&](Vector2 p) { return Vector2((p.x - r.xMin()) / k.x, (p.y - r.yMin()) / k.y); };

  Show(hand.get(), !resting);
  LayoutRect* hr = LayoutRect::Of(hand.get());
  hr->setAnchoredPosition(local(tip_));
  hand->transform()->setLocalScale(Vector3(press, press, 1));
  SetAlpha(hand.get(), alpha);

  // The press spreads a ring under the finger, fading as it grows.
  if (ring) {
    const bool pressing = t < kPress + 0.2f;
    Show(ring.get(), pressing);
    if (pressing) {
      const float grow = Smooth(t / (kPress + 0.2f));
      LayoutRect::Of(ring.get())->setAnchoredPosition(local(from));
      ring->transform()->setLocalScale(Vector3(0.5f + grow, 0.5f + grow, 1));
      SetAlpha(ring.get(), 0.9f * (1 - grow));
    }
  }

  // The dots up to the finger, the nearest the brightest.
  const size_t n = trail.size();
  for (size_t i = 0; i < n; ++i) {
    SceneObject* d = trail[i].get();
    if (!d) continue;
    const float at = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
    const bool on = !resting && t >= kPress && at <= along + 1e-4f;
    Show(d, on);
    if (!on) continue;
    LayoutRect::Of(d)->setAnchoredPosition(local(from + (to - from) * at));
    SetAlpha(d, alpha * (0.55f + 0.45f * (along > 0 ? at / along : 1)));
  }
}

}  // namespace cm
