/*
 * Runs a state machine and writes the pose of its current clip. Step advances the state time, lets
 * Ready and Fire settle at most one transition, has Apply write the clip at the resulting time,
 * then calls the events passed. Play and Rebind change the state outside a step: Play writes the
 * pose at once, Rebind leaves it to the next Apply. current_ is -1 while there are no states;
 * Ready and CallEvents index states_ unchecked and count on Step having tested it.
 */
#include "platform/core/Animator.h"

#include <cmath>
#include <algorithm>

#include "platform/core/AnimatedFields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace cm {

namespace {
// currentState returns a reference, so its answer for "no state" must be a string that outlives
// the call.
const std::string kNone;

// "localPosition.x" -> (kind 0..2, axis 0..2); kind -1 for a named field.
std::pair<int, int> ParseProperty(const std::string& p) {
  // The name must be a prefix plus exactly one letter: "localPosition.y" gives {0, 1}, while
  // "localPosition.w" drops through to -1 and is treated as a field name.
  static const std::pair<const char*, int> kinds[] = {{"localPosition.", 0}, {"localAngles.", 1}, {"localScale.", 2}};
  for (auto [prefix, kind] : kinds) {
    std::string pre(prefix);
    if (p.size() == pre.size() + 1 && p.compare(0, pre.size(), pre) == 0) {
      char a = p.back();
      if (a >= 'x' && a <= 'z') return {kind, a - 'x'};
    }
  }
  return {-1, 0};
}
}  // namespace

void Animator::AddBool(const std::string& name, bool initial) { params_[name] = {false, initial, initial}; }

void Animator::AddTrigger(const std::string& name) { params_[name] = {true, false, false}; }

void Animator::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float speed) {
  states_.push_back({name, std::move(clip), speed});
  if (current_ < 0) current_ = 0;
}

// With no condition and no exit time a transition is ready at the next step, so add them through
// the returned reference before stepping.
AnimatorTransition& Animator::AddTransition(const std::string& from, const std::string& to) {
  transitions_.push_back({});
  transitions_.back().from = from;
  transitions_.back().to = to;
  return transitions_.back();
}

void Animator::SetBool(const std::string& name, bool value) {
  auto it = params_.find(name);
  if (it == params_.end() || it->second.isTrigger) {
    Log::Warning("Animator: no bool parameter \"" + name + "\" on " + (sceneObject() ? sceneObject()->name : ""));
    return;
  }
  it->second.value = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && !it->second.isTrigger && it->second.value;
}

void Animator::SetTrigger(const std::string& name) {
  auto it = params_.find(name);
  if (it == params_.end() || !it->second.isTrigger) {
    Log::Warning("Animator: no trigger parameter \"" + name + "\" on " + (sceneObject() ? sceneObject()->name : ""));
    return;
  }
  it->second.value = true;
}

void Animator::ResetTrigger(const std::string& name) {
  auto it = params_.find(name);
  if (it != params_.end() && it->second.isTrigger) it->second.value = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second.isTrigger && it->second.value;
}

const std::string& Animator::currentState() const {
  return current_ >= 0 && current_ < static_cast<int>(states_.size()) ? states_[current_].name : kNone;
}

int Animator::FindState(const std::string& name) const {
  // Of states sharing a name the first added wins.
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::Play(const std::string& state) {
  int s = FindState(state);
  if (s < 0) {
    Log::Warning("Animator: no state \"" + state + "\"");
    return;
  }
  current_ = s;
  time_ = 0;
  Apply();
}

void Animator::Rebind() {
  // Restores triggers too, as their initial value is false. No pose is written here.
  for (auto& [name, p] : params_) p.value = p.initial;
  current_ = states_.empty() ? -1 : 0;
  time_ = 0;
}

bool Animator::Ready(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    auto it = params_.find(c.parameter);
    if (it == params_.end()) return false;
    // A trigger ignores c.value and just has to be set; a bool must equal it. A parameter that was
    // never added blocks the transition.
    if (it->second.isTrigger ? !it->second.value : it->second.value != c.value) return false;
  }
  if (t.hasExitTime) {
    // time_ keeps growing while a clip loops, so an exitTime of 1.5 on a 2-second clip waits for 3
    // seconds, in the second round. Without a clip the length is 0 and does not hold the
    // transition back.
    const auto& clip = states_[current_].clip;
    float len = clip ? clip->length() : 0.0f;
    if (time_ < t.exitTime * len) return false;
  }
  return true;
}

void Animator::Fire(const AnimatorTransition& t) {
  // Uses up just the triggers this transition tests; others stay set for later steps.
  for (const auto& c : t.conditions) {
    auto it = params_.find(c.parameter);
    if (it != params_.end() && it->second.isTrigger) it->second.value = false;
  }
  current_ = FindState(t.to);
  time_ = 0;
}

void Animator::Step(float dt) {
  if (current_ < 0) return;
  const int stepped = current_;
  const float from = time_;
  // Time moves before the transitions are tested, so an exit time reached within this step counts
  // now. If one fires, time_ restarts at 0 and the remainder of dt is dropped.
  time_ += dt * states_[current_].speed;
  const std::string& here = states_[current_].name;
  const AnimatorTransition* chosen = nullptr;
  for (const auto& t : transitions_) {
    // A transition to an unknown state is passed over here and below, so Fire always finds its
    // target.
    if (!t.from.empty() || FindState(t.to) < 0) continue;
    // From any state to the state we are in: only a trigger may restart it.
    if (t.to == here) {
      bool hasTrigger = false;
      for (const auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        hasTrigger |= it != params_.end() && it->second.isTrigger;
      }
      if (!hasTrigger) continue;
    }
    if (Ready(t)) {
      chosen = &t;
      break;
    }
  }
  if (!chosen)
    for (const auto& t : transitions_)
      if (t.from == here && FindState(t.to) >= 0 && Ready(t)) {
        chosen = &t;
        break;
      }
  if (chosen) Fire(*chosen);
  // Runs after Fire, so a new state's first pose is written in the same step.
  Apply();
  // The events the stepped state's clip passed in this step; a transition ends the state first.
  if (!chosen && current_ == stepped) CallEvents(from, time_);
}

void Animator::CallEvents(float from, float to) {
  // A copy of the pointer keeps the clip alive while its events run, even if one of them changes
  // the animator.
  std::shared_ptr<const AnimationClip> clip = states_[current_].clip;
  if (!clip || clip->events().empty() || to <= from) return;
  const float len = clip->length();
  // In clip time: the span (a, b] of each round the step crossed.
  auto callSpan = [&](float a, float b) {
    for (const AnimationClip::Event& e : clip->events())
      if (e.time > a && e.time <= b && e.call) Scene::Call(this, "an animation event", [&] { e.call(*sceneObject()); });
  };
  if (!clip->loop || len <= 0) {
    // A clip that holds its end: an event at 0 comes with the first step.
    callSpan(from > 0 ? from : -1.0f, std::min(to, len));
    return;
  }
  // With len 2, from 1.5 and to 4.5, the spans are (1.5, 2], then (-1, 2] and (-1, 0.5]. The lower
  // bound of -1 lets in an event at time 0, which (0, b] would leave out.
  const float rounds = std::floor(from / len);
  float a = from - rounds * len, b = to - rounds * len;
  callSpan(from > 0 ? a : -1.0f, std::min(b, len));
  for (b -= len; b > 0; b -= len) callSpan(-1.0f, std::min(b, len));
}

void Animator::Apply() {
  if (current_ < 0) return;
  const auto& clip = states_[current_].clip;
  if (!clip) return;
  float len = clip->length();
  float t = time_;
  // A loop at exactly its length shows time 0 again. time_ itself is left unwrapped, since Ready
  // and CallEvents need the full time.
  if (clip->loop && len > 0) t = std::fmod(t, len);
  else if (t > len) t = len;

  std::vector<Pending>& writes = writes_;
  // Named fields are set during the scan, but transform axes are gathered first, so curves on x, y
  // and z of one position end in a single setLocalPosition.
  writes.clear();
  for (const auto& b : clip->bindings()) {
    Transform* target = b.path.empty() ? transform() : transform()->Find(b.path);
    if (!target) continue;
    float v = b.curve.Evaluate(t);
    auto [kind, axis] = ParseProperty(b.property);
    if (kind < 0) {
      // A property without the "Field." prefix is tried whole as a field name. The first behaviour
      // that accepts it ends the search.
      std::string field = b.property.rfind("Field.", 0) == 0 ? b.property.substr(6) : b.property;
      for (const auto& beh : target->sceneObject()->behaviours())
        if (auto* af = dynamic_cast<AnimatedFields*>(beh.get()))
          if (af->SetAnimatedFloat(field, v)) break;
      continue;
    }
    // A clip binds a handful of transforms: a scan beats a map and allocates nothing.
    auto it = std::find_if(writes.begin(), writes.end(), [target](const Pending& w) { return w.target == target; });
    if (it == writes.end()) {
      writes.push_back({});
      writes.back().target = target;
      it = writes.end() - 1;
    }
    Pending& p = *it;
    if (kind == 0) p.pos[axis] = v, p.hasPos[axis] = true;
    if (kind == 1) p.euler[axis] = v, p.hasEuler[axis] = true;
    if (kind == 2) p.scale[axis] = v, p.hasScale[axis] = true;
  }
  for (Pending& p : writes) {
    Transform* tr = p.target;
    // Starts from the present values, so axes without a curve keep what they have.
    Vector3 pos = tr->localPosition(), scale = tr->localScale();
    bool anyEuler = false;
    for (int i = 0; i < 3; ++i) {
      if (p.hasPos[i]) pos[i] = p.pos[i];
      if (p.hasScale[i]) scale[i] = p.scale[i];
      anyEuler |= p.hasEuler[i];
    }
    tr->setLocalPosition(pos);
    tr->setLocalScale(scale);
    if (anyEuler) {
      // Reached only when an angle is bound, so a clip without angle curves leaves the rotation
      // untouched.
      Vector3 e = tr->localAngles();
      for (int i = 0; i < 3; ++i)
        if (p.hasEuler[i]) e[i] = p.euler[i];
      tr->setLocalEulerAngles(e);
    }
  }
}

void Animator::LateTick() { Step(Time::deltaTime()); }

void Animator::OnDisable() {
  // Rebind writes no pose, so the object stays as last animated until the animator steps again.
  if (!keepAnimatorStateOnDisable) Rebind();
}

}  // namespace cm
