/*
 * Forwards a behaviour's requests to its owner, the owner's scene or the current engine. The
 * accessors accept a missing owner, while the routine calls need a current engine and throw
 * std::logic_error without one.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace cm {

Transform* Behaviour::transform() const { return owner_ ? owner_->transform() : nullptr; }
const std::vector<std::unique_ptr<Behaviour>>* Behaviour::OwnerBehaviours() const {
  return owner_ ? &owner_->behaviours() : nullptr;
}

const std::string& Behaviour::name() const {
  static const std::string none;
  return owner_ ? owner_->name : none;
}

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // With no owner, a scene that is not live or an owner hidden in the tree, only the flag changes.
  if (!owner_ || !owner_->scene()->live() || !owner_->isShownInTree()) return;
  if (on)
    owner_->scene()->Activate(this);
  else
    owner_->scene()->Deactivate(this);
}

void Behaviour::StartRoutine(Routine&& routine) { Engine::current().routines().Adopt(this, std::move(routine)); }

void Behaviour::StopAllRoutines() { Engine::current().routines().StopAll(this); }

}  // namespace cm
