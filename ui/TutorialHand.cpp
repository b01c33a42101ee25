#include "ui/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"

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
  if (o && o->isShown() != on) o->SetShown(on);
}

// Shortens the segment from `a` to `b` to its part inside `box` (nothing when none is).
void ClipTo(const Rect& box, Vector2& a, Vector2& b) {
  float t0 = 0, t1 = 1;
  const Vector2 d = b - a;
  const float lo[2] = {box.xMin(), box.yMin()}, hi[2] = {box.xMax(), box.yMax()};
  for (int axis = 0; axis < 2; ++axis) {
    const float o = axis == 0 ? a.x : a.y, dd = axis == 0 ? d.x : d.y;
    if (std::fabs(dd) < 1e-6f) {
      if (o < lo[axis] || o > hi[axis]) return;
      continue;
    }
    float u = (lo[axis] - o) / dd, v = (hi[axis] - o) / dd;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
  }
  if (t0 >= t1) return;
  const Vector2 start = a;
  a = start + d * t0;
  b = start + d * t1;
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
  // On a narrow screen the swipe beside the block may run to the edge: the hand's picture, which
  // hangs below and to the right of its fingertip, stays whole on the screen.
  {
    LayoutRect* frame = LayoutRect::Of(sceneObject());
    LayoutRect* hr = LayoutRect::Of(hand.get());
    const Vector2 k = frame->screenScale() * kPressedScale;
    const Vector2 size{hr->rect().width * k.x, hr->rect().height * k.y};
    const Vector2 pivot = hr->pivot;
    const Rect screen = frame->screenRect();
    const float m = kEdgeMargin * frame->screenScale().x;
    ClipTo({screen.xMin() + pivot.x * size.x + m, screen.yMin() + pivot.y * size.y + m, screen.width - size.x - 2 * m,
            screen.height - size.y - 2 * m},
           from, to);
  }
  const float t = std::fmod(clock_, kCycle);
  clock_ += Time::unscaledDeltaTime();

  // How far along the swipe the finger is, how opaque the hand, and how pressed (smaller).
  float along = 0, alpha = 1, press = 1;
  if (t < kPress) {
    alpha = Smooth(t / kPress);
    press = kPressedScale - (kPressedScale - 1) * Smooth(t / kPress);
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
