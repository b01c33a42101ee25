// Animator: a small state machine of clips driven by bool and trigger parameters.
//
// Each enabled animator steps in LateTick, so parameters set in this frame's FrameTick act in the
// same frame: the state time advances, at most one transition fires (transitions from any state
// first, then the current state's, in the order added), and the current state's clip writes its
// curves at the state time. A transition fires when all its conditions hold and, if it has an
// exit time, once the state has played that fraction of its clip. A trigger stays set until a
// transition that tests it fires (it is then cleared) or it is reset. Transitions are immediate.
// Only the properties the current clip binds are written; a disabled animator writes nothing, and
// (unless keepAnimatorStateOnDisable) starts over from its default state and initial parameter
// values, so a camera animator switched off after its fall and on again at the next level's end
// plays its fall again.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AnimationClip.h"
#include "platform/core/Behaviour.h"
#include "platform/math/math.h"

namespace cm {

struct AnimatorCondition {
  std::string parameter;
  bool value = true;  ///< for a bool: the value it must have; a trigger must be set
};

struct AnimatorTransition {
  std::string from;  ///< "" = from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  ///< fraction of the source state's clip length

  AnimatorTransition& When(const std::string& parameter, bool value = true) {
    conditions.push_back({parameter, value});
    return *this;
  }
  AnimatorTransition& AfterExitTime(float normalized = 1.0f) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
  }
};

class Animator : public BehaviourT<Animator> {
 public:
  static constexpr const char* kAnyState = "";

  bool keepAnimatorStateOnDisable = false;

  // Set-up.
  void AddBool(const std::string& name, bool initial = false);
  void AddTrigger(const std::string& name);
  /// The first state added is the default state. A null clip animates nothing.
  void AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1.0f);
  /// `from` = kAnyState for a transition from any state (never to the state itself).
  AnimatorTransition& AddTransition(const std::string& from, const std::string& to);

  // Parameters. An unknown name logs a warning and changes nothing.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  // State.
  const std::string& currentState() const;
  bool IsInState(const std::string& name) const { return currentState() == name; }
  /// Seconds into the current state.
  float stateTime() const { return time_; }
  /// Jumps to a state at its start.
  void Play(const std::string& state);
  /// Back to the default state with parameters at their initial values.
  void Rebind();

  /// One step of `dt` seconds (LateTick calls it with the frame time).
  void Step(float dt);

  void LateTick() override;
  void OnDisable() override;

 private:
  struct Param {
    bool isTrigger = false;
    bool value = false;
    bool initial = false;
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
  };
  int FindState(const std::string& name) const;
  bool Ready(const AnimatorTransition& t) const;
  void Fire(const AnimatorTransition& t);
  void Apply();
  void CallEvents(float from, float to);

  /// What one frame's curves set on one transform.
  struct Pending {
    Transform* target = nullptr;
    Vector3 pos, euler, scale;
    bool hasPos[3] = {}, hasEuler[3] = {}, hasScale[3] = {};
  };
  std::vector<Pending> writes_;  // scratch of Apply, kept for its storage

  std::map<std::string, Param> params_;
  std::vector<State> states_;
  std::deque<AnimatorTransition> transitions_;  // stable references for AddTransition
  int current_ = -1;
  float time_ = 0;
};

}  // namespace cm
