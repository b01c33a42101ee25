/*
 * Attaches behaviours and spreads the shown state down the tree, leaving the callbacks to the
 * owning Scene. An object counts as shown when its own flag and its parent's tree flag are both
 * set. The static helpers act on the current engine's scene, except Destroy, which goes to the
 * scene the object belongs to.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace cm {

SceneObject::SceneObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene), transform_(this) {
  // The transform shares its object's life record, so clearing one flag marks both dead.
  transform_.life_ = life_;
}

SceneObject::~SceneObject() {
  life_->alive = false;
  behaviours_.clear();
}

void SceneObject::Attach(std::unique_ptr<Behaviour> b) {
  Behaviour* raw = b.get();
  raw->owner_ = this;
  // Stored with its owner set before Activate, so Setup can already reach the object and its
  // behaviours.
  behaviours_.push_back(std::move(b));
  if (scene_->live()) {
    scene_->Register(raw);
    if (shownInTree_) scene_->Activate(raw);
  }
}

void SceneObject::SetShown(bool on) {
  if (shownSelf_ == on) return;
  shownSelf_ = on;
  RefreshActive();
}

void SceneObject::RefreshActive() {
  Transform* p = transform_.parent_;
  bool now = shownSelf_ && (!p || p->sceneObject()->shownInTree_);
  // Showing a child under a hidden parent stops here: `now` stays false and no callback runs.
  if (now == shownInTree_) return;
  // Written before the loop, because Activate tests it before calling OnEnable.
  shownInTree_ = now;
  if (scene_->live()) {
    // Index loop: a callback may add behaviours to this object.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour* b = behaviours_[i].get();
      if (now)
        scene_->Activate(b);
      else
        scene_->Deactivate(b);
    }
  }
  // Children come last, as each works out its state from the parent's flag just updated.
  for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->sceneObject()->RefreshActive();
}

bool SceneObject::isTemplateScene() const { return !scene_->live(); }

// Counts the parentless objects created before this one. With A, A's child C and then B, B gets 1.
int SceneObject::rootIndex() const {
  int i = 0;
  for (auto& o : scene_->objects()) {
    if (o.get() == this) return i;
    if (!o->transform_.parent_) ++i;
  }
  return i;
}

SceneObject* SceneObject::Create(const std::string& name, Transform* parent) {
  return Engine::current().scene().Create(name, parent);
}

SceneObject* SceneObject::CopyTemplate(const SceneObject* original, Transform* parent) {
  return Engine::current().scene().CopyTemplate(original, parent);
}

SceneObject* SceneObject::CopyTemplate(const SceneObject* original, Vector3 position, Quaternion rotation,
                                      Transform* parent) {
  return Engine::current().scene().CopyTemplate(original, parent, Pose{position, rotation});
}

void SceneObject::Destroy(SceneObject* obj) {
  if (obj) obj->scene_->Destroy(obj);
}

void SceneObject::Destroy(Behaviour* b) {
  if (b && b->sceneObject()) b->sceneObject()->scene_->Destroy(b);
}

SceneObject* SceneObject::FindWithTag(const std::string& tag) { return Engine::current().scene().FindWithTag(tag); }

std::vector<SceneObject*> SceneObject::FindAllWithTag(const std::string& tag) {
  return Engine::current().scene().FindAllWithTag(tag);
}

SceneObject* SceneObject::Find(const std::string& name) { return Engine::current().scene().Find(name); }

}  // namespace cm
