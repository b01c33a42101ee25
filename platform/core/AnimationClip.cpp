/*
 * Builds the curves and events of a clip and works out a curve's value at a given time. Evaluate
 * and length() rest on time order: the constructor sorts its keys and AddEvent inserts in place,
 * but the keys vector is public, so code that pushes to it directly must keep the order itself.
 */
#include "platform/core/AnimationClip.h"

#include <algorithm>

namespace cm {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Eased(float t0, float v0, float t1, float v1, float startRate, float endRate,
                                     int steps) {
  // Gives steps + 1 keys, both ends included. From 0 to 1 with zero rates and 4 steps, the key at
  // u = 0.25 gets 3/16 - 2/64 = 0.15625. The keys bypass the sorting constructor, so t1 must not
  // lie before t0.
  AnimationCurve c;
  const float span = t1 - t0;
  steps = std::max(steps, 1);
  for (int i = 0; i <= steps; ++i) {
    const float u = static_cast<float>(i) / steps, u2 = u * u, u3 = u2 * u;
    // Cubic Hermite between the two ends, the rates scaled to the unit interval.
    const float v = (2 * u3 - 3 * u2 + 1) * v0 + (u3 - 2 * u2 + u) * startRate * span + (-2 * u3 + 3 * u2) * v1 +
                    (u3 - u2) * endRate * span;
    c.keys.push_back({t0 + u * span, v});
  }
  return c;
}

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The returns above leave t strictly between the first and last key times, so both it and it - 1
  // exist.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float span = b.time - a.time;
  return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
}

AnimationClip& AnimationClip::SetCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
  for (auto& b : bindings_)
    if (b.path == path && b.property == property) {
      b.curve = std::move(curve);
      return *this;
    }
  bindings_.push_back({path, property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void(SceneObject&)> call) {
  // Lands after events of equal time, so those keep the order they were added in.
  auto at = std::upper_bound(events_.begin(), events_.end(), time, [](float t, const Event& e) { return t < e.time; });
  events_.insert(at, Event{time, std::move(call)});
  return *this;
}

float AnimationClip::length() const {
  float l = length_;
  for (const auto& b : bindings_) l = std::max(l, b.curve.length());
  if (!events_.empty()) l = std::max(l, events_.back().time);
  return l;
}

}  // namespace cm
