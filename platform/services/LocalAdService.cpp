#include "platform/services/LocalAdService.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace cm {

namespace {
// Steps whatever local ad service is in use once per frame.
class LocalAdServiceClock : public BehaviourT<LocalAdServiceClock> {
 public:
  void FrameTick() override {
    if (auto* local = dynamic_cast<LocalAdService*>(&AdService::Get())) local->Step(Time::unscaledDeltaTime());
  }
};
}  // namespace

AdService& AdService::Get() {
  static LocalAdService local;
  return installed_ ? *installed_ : local;
}

const char* ToString(AdService::ShowResult r) {
  switch (r) {
    case AdService::ShowResult::Failed: return "failed";
    case AdService::ShowResult::Skipped: return "skipped";
    case AdService::ShowResult::Finished: return "finished";
  }
  return "?";
}

LocalAdService::LocalAdService() = default;

void LocalAdService::AddListener(Listener* l) {
  if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void LocalAdService::RemoveListener(Listener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void LocalAdService::Initialize(const std::string& gameId, bool testMode) {
  ++initializeCalls_;
  EnsureClock();
  if (initialized_) return;  // a second initialisation changes nothing
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  Log::Info("ads: local service initialised (game " + gameId + (testMode ? ", test mode)" : ")"));
  for (const std::string& p : placements) slots_[p] = Slot{Phase::Loading, readyDelay};
}

bool LocalAdService::IsReady(const std::string& placement) const {
  auto it = slots_.find(placement);
  return it != slots_.end() && it->second.phase == Phase::Ready;
}

void LocalAdService::Show(const std::string& placement) {
  if (!IsReady(placement)) {
    for (Listener* l : Listeners()) l->OnAdError("no video ready for placement " + placement);
    return;
  }
  shown_.push_back(placement);
  slots_[placement] = Slot{Phase::Playing, videoSeconds};
  for (Listener* l : Listeners()) l->OnAdStart(placement);
}

void LocalAdService::Step(float dt) {
  // Collect what is due first: callbacks may show another video or remove listeners.
  std::vector<std::pair<std::string, Phase>> due;
  for (auto& [name, slot] : slots_) {
    if (slot.phase == Phase::Ready) continue;
    slot.remaining -= dt;
    if (slot.remaining > 0) continue;
    due.emplace_back(name, slot.phase);
    if (slot.phase == Phase::Loading) {
      slot.phase = Phase::Ready;
    } else {
      slot = Slot{Phase::Loading, readyDelay};
    }
  }
  for (auto& [name, phase] : due) {
    for (Listener* l : Listeners()) {
      if (phase == Phase::Loading)
        l->OnAdReady(name);
      else
        l->OnAdFinish(name, nextResult);
    }
  }
}

void LocalAdService::EnsureClock() {
  if (clock_ || !Engine::hasCurrent() || !Engine::current().scene().live()) return;
  SceneObject* o = SceneObject::Create("LocalAdServiceClock");
  o->AddBehaviour<LocalAdServiceClock>();
  clock_ = o;
}

}  // namespace cm
