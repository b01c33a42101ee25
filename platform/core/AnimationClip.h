// AnimationClip: keyframed curves, each bound to a property of the animated object or of one of
// its descendants (by path "child/grandchild", "" for the object itself).
//
// Properties: "localPosition.x|y|z", "localAngles.x|y|z", "localScale.x|y|z", or
// "Field.name" for a float field that a behaviour on the target exposes through AnimatedFields
// (e.g. "Field.fillAmount"). Curves interpolate linearly between keys and hold the end values.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cm {

class SceneObject;

struct Keyframe {
  float time = 0;
  float value = 0;
};

struct AnimationCurve {
  std::vector<Keyframe> keys;  ///< sorted by time
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> k);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1) { return {{t0, v0}, {t1, v1}}; }
  static AnimationCurve Constant(float v) { return {{0, v}}; }
  /// From v0 at t0 to v1 at t1 along a cubic that leaves at `startRate` and arrives at `endRate`
  /// (value per second; both 0 give smoothstep), sampled into `steps` linear spans.
  static AnimationCurve Eased(float t0, float v0, float t1, float v1, float startRate = 0, float endRate = 0,
                              int steps = 48);
  float Evaluate(float t) const;
  float length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

class AnimationClip {
 public:
  struct Binding {
    std::string path;
    std::string property;
    AnimationCurve curve;
  };

  std::string name;
  bool loop = false;

  explicit AnimationClip(std::string n = "", bool looping = false) : name(std::move(n)), loop(looping) {}
  static std::shared_ptr<AnimationClip> Create(std::string n, bool looping = false) {
    return std::make_shared<AnimationClip>(std::move(n), looping);
  }

  /// A call the animator makes on its own object when the clip's time passes `time`: an operation
  /// of one of the object's behaviours that the clip names for the engine to call.
  struct Event {
    float time = 0;
    std::function<void(SceneObject&)> call;
  };

  AnimationClip& SetCurve(const std::string& path, const std::string& property, AnimationCurve curve);
  /// Events are kept in time order; a looping clip calls them again on every round.
  AnimationClip& AddEvent(float time, std::function<void(SceneObject&)> call);
  const std::vector<Event>& events() const { return events_; }
  /// The last key or event time over all curves and events (or the length set explicitly, when larger).
  float length() const;
  void setLength(float l) { length_ = l; }
  const std::vector<Binding>& bindings() const { return bindings_; }

 private:
  std::vector<Binding> bindings_;
  std::vector<Event> events_;
  float length_ = 0;
};

}  // namespace cm
