// RoutineScheduler: keeps the suspended routines of behaviours and resumes them at the frame
// boundaries their waits name, in the order they were started. Routines whose behaviour or
// object is gone are destroyed without being resumed.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace cm {

class Behaviour;
struct Life;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  void Adopt(Behaviour* owner, Routine&& r);
  void StopAll(const Behaviour* owner);
  /// Resumes routines waiting on seconds or a frame whose wait is over.
  void ResumeTimed();
  void ResumeEndOfFrame();
  /// Destroys the routines of destroyed owners.
  void DropDead();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Routine::Handle h;
    const Behaviour* owner;
    std::shared_ptr<Life> behaviourLife;
    std::shared_ptr<Life> objectLife;
    bool dead() const;
  };
  /// Resumes one routine; false when it has finished (and is then destroyed).
  bool Resume(Routine::Handle h);
  void Sweep();
  std::vector<Entry> entries_;
  bool sweep_ = false;
};

}  // namespace cm
