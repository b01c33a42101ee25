/*
 * Holds suspended coroutines and, on each pass, resumes those whose recorded wait is over. A
 * co_await writes its kind and starting frame into the promise, and the two resume passes read
 * those fields to choose who runs. Adopt takes the handle over from the Routine; whoever destroys
 * it later nulls it in its entry, and Sweep erases emptied entries once a loop has ended.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace cm {

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  kind = WaitKind::Seconds;
  // At scaled time 2.0 a wait of 0.5 ends at 2.5. A wait of 0 is over at once by the clock, but
  // ResumeTimed also asks for a later frame than fromFrame.
  until = Time::timeAsDouble() + w.seconds;
  fromFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  kind = WaitKind::Frame;
  fromFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  kind = WaitKind::EndOfFrame;
  fromFrame = Time::frameCount();
  return {};
}

// The entry shares both Life records, so these flags can still be read after the behaviour and
// object are freed.
bool RoutineScheduler::Entry::dead() const { return !h || !behaviourLife->alive || !objectLife->alive; }

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_)
    if (e.h) e.h.destroy();
}

namespace {
// A routine's exception ends it; the engine logs it and goes on.
void LogError(Routine::Handle h, const std::string& where) {
  if (!h.promise().error) return;
  try {
    std::rethrow_exception(h.promise().error);
  } catch (const std::exception& e) {
    Log::Error(std::string(e.what()) + " (in a routine" + where + ")");
  } catch (...) {
    Log::Error("unknown error (in a routine" + where + ")");
  }
  h.promise().error = nullptr;
}
}  // namespace

void RoutineScheduler::Adopt(Behaviour* owner, Routine&& r) {
  Routine::Handle h = r.release();
  if (!h) return;
  // The first step has already run in the caller, so its exception is waiting in the promise and
  // must be logged before the handle is destroyed.
  LogError(h, owner ? " of " + owner->name() : "");
  if (h.done() || !owner || !owner->sceneObject()) {
    h.destroy();
    return;
  }
  entries_.push_back({h, owner, owner->life(), owner->sceneObject()->life()});
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (Entry& e : entries_)
    if (e.owner == owner && e.h) {
      // Entries are only emptied here; erasing them would shift the positions a running resume
      // loop counts by.
      e.h.destroy();
      e.h = {};
      sweep_ = true;
    }
}

bool RoutineScheduler::Resume(Routine::Handle h) {
  // Cleared before resuming, because the routine's next co_await sets it again during resume().
  h.promise().kind = WaitKind::None;
  h.resume();
  LogError(h, "");
  if (!h.done()) return true;
  h.destroy();
  // Its entry may have moved if the routine started others; find it by handle.
  for (Entry& e : entries_)
    if (e.h == h) e.h = {};
  sweep_ = true;
  return false;
}

void RoutineScheduler::ResumeTimed() {
  const int64_t frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  // Routines started while resuming are appended and looked at next time.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].dead()) continue;
    auto& p = entries_[i].h.promise();
    bool ready = (p.kind == WaitKind::Frame && frame > p.fromFrame) ||
                 (p.kind == WaitKind::Seconds && frame > p.fromFrame && now >= p.until);
    if (ready) Resume(entries_[i].h);
  }
  Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
  const int64_t frame = Time::frameCount();
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].dead()) continue;
    auto& p = entries_[i].h.promise();
    // A wait moved on to frame 11 at the end of frame 10 is passed over if this runs again while
    // the count is still 10.
    if (p.kind != WaitKind::EndOfFrame || p.fromFrame > frame) continue;
    Routine::Handle h = entries_[i].h;
    // A wait for the end of frame begun now means the end of the next frame.
    if (Resume(h) && h.promise().kind == WaitKind::EndOfFrame) h.promise().fromFrame = frame + 1;
  }
  Sweep();
}

void RoutineScheduler::DropDead() {
  for (Entry& e : entries_)
    if (e.h && e.dead()) {
      // Destroying a suspended coroutine runs the destructors of its locals without executing
      // another step of its body.
      e.h.destroy();
      e.h = {};
      sweep_ = true;
    }
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (!sweep_) return;
  sweep_ = false;
  // remove_if keeps the order of the remaining entries, so routines still resume in the order they
  // were started.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.h; }),
                 entries_.end());
}

}  // namespace cm
