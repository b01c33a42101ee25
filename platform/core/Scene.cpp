/*
 * Builds and copies object trees, runs behaviour callbacks phase by phase and takes trees apart
 * without leaving stale pointers in its lists. A behaviour goes from Activate (Setup, OnEnable)
 * into startQueue_, and RunStarts moves it on to the two tick lists. Destroying has two stages:
 * behaviours are marked dead and noted in dead_, then Compact purges the lists and only after that
 * frees memory. Callbacks may add or destroy things, so loops that run them go by index or over
 * lists swapped out beforehand.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace cm {

Scene::~Scene() {
  // Runs first so that OnDisable and OnDestroy find the objects still in memory; objects_.clear()
  // frees them at the end.
  DestroyAll();
  // No single-instance field may keep pointing into the freed scene.
  for (auto& o : objects_) {
    for (auto& b : o->behaviours_) b->UnregisterInstance();
    o->life_->alive = false;
  }
  objects_.clear();
}

// Only exceptions derived from std::exception stop here; others pass on to the caller. A null or
// ownerless behaviour is logged as "?".
void Scene::Call(Behaviour* b, const char* what, const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(e.what()) + " (in " + what + " of " + (b && b->sceneObject() ? b->sceneObject()->name : "?") +
               ")");
  }
}

SceneObject* Scene::NewObject(const std::string& name) {
  objects_.push_back(std::make_unique<SceneObject>(this, name));
  SceneObject* o = objects_.back().get();
  // The counter only grows, so an index is not given out again after its object is destroyed,
  // unlike a position in objects_.
  o->creationIndex_ = nextIndex_++;
  return o;
}

SceneObject* Scene::Create(const std::string& name, Transform* parent) {
  SceneObject* o = NewObject(name);
  if (parent) o->transform()->SetParent(parent, false);
  return o;
}

// Copies depth first and records old-to-new pairs for objects, transforms and behaviours in `map`.
// References cannot be fixed along the way, since a behaviour on the first node may point at one
// on the last; CopyTemplate remaps them once the whole tree exists.
SceneObject* Scene::CloneTree(const SceneObject* src, std::unordered_map<const Object*, Object*>& map) {
  SceneObject* o = NewObject(src->name);
  o->tag = src->tag;
  o->layer = src->layer;
  o->shownSelf_ = src->shownSelf_;
  o->shownInTree_ = false;  // activated after references are remapped
  Transform* t = o->transform();
  const Transform* st = src->transform();
  t->localPosition_ = st->localPosition_;
  t->localRotation_ = st->localRotation_;
  t->localScale_ = st->localScale_;
  map[src] = o;
  map[st] = t;
  for (auto& b : src->behaviours_) {
    if (b->destroyPending_) continue;
    std::unique_ptr<Behaviour> c = b->Clone();
    map[b.get()] = c.get();
    c->owner_ = o;
    if (live_) Register(c.get());
    o->behaviours_.push_back(std::move(c));
  }
  for (Transform* child : st->children()) {
    SceneObject* cc = CloneTree(child->sceneObject(), map);
    cc->transform_.parent_ = t;
    t->children_.push_back(&cc->transform_);
  }
  return o;
}

SceneObject* Scene::CopyTemplate(const SceneObject* original, Transform* parent, std::optional<Pose> pose) {
  if (!original) throw NullReference("CopyTemplate: the object to copy is null");
  std::unordered_map<const Object*, Object*> map;
  SceneObject* root;
  {
    CopyContext ctx;
    root = CloneTree(original, map);
    ctx.Remap(map);
  }
  if (parent) {
    root->transform_.parent_ = parent;
    parent->children_.push_back(&root->transform_);
  }
  if (pose) root->transform_.SetPositionAndRotation(pose->position, pose->rotation);
  if (live_) {
    // CloneTree left shownInTree_ false, so RefreshActive sees a change on each node that is to be
    // shown and runs Setup and OnEnable from the root down. It has to come after the remap, the
    // parenting and the pose, or those callbacks would see the original's references and an
    // unplaced copy.
    root->RefreshActive();
  } else {
    // Template scene: flags only.
    std::function<void(SceneObject*)> mark = [&](SceneObject* o) {
      Transform* p = o->transform_.parent_;
      // A parent's flag is set before its children are visited, so a hidden node hides its
      // subtree: a child with shownSelf_ true under a hidden parent gets false.
      o->shownInTree_ = o->shownSelf_ && (!p || p->sceneObject()->shownInTree_);
      for (Transform* c : o->transform_.children_) mark(c->sceneObject());
    };
    mark(root);
  }
  return root;
}

void Scene::Register(Behaviour* b) { behaviours_.push_back(b); }

void Scene::Activate(Behaviour* b) {
  if (!live_ || b->destroyPending_) return;
  if (!b->setupDone_) {
    // Set before the call, so that a Setup which hides and shows its own object does not run a
    // second time.
    b->setupDone_ = true;
    b->RegisterInstance();
    Call(b, "Setup", [b] { b->Setup(); });
  }
  SceneObject* o = b->owner_;
  // Checked after Setup, which may itself have disabled the behaviour or hidden the object. A
  // disabled behaviour on a shown object thus gets Setup but no OnEnable.
  if (b->enabled_ && !b->shownAndEnabled_ && o && o->shownInTree_ && b->alive()) {
    b->shownAndEnabled_ = true;
    Call(b, "OnEnable", [b] { b->OnEnable(); });
    // Being disabled and enabled again before RunStarts must not queue the behaviour twice, or
    // Start would run twice.
    if (!b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      startQueue_.push_back(b);
    }
  }
}

void Scene::Deactivate(Behaviour* b) {
  if (!b->shownAndEnabled_) return;
  // Cleared before the callback, so a nested Deactivate from within OnDisable returns at once.
  b->shownAndEnabled_ = false;
  Call(b, "OnDisable", [b] { b->OnDisable(); });
}

void Scene::Destroy(SceneObject* obj) {
  if (!obj || !obj->alive() || obj->destroyPending_) return;
  if (!live_) {
    DestroyImmediate(obj);
    return;
  }
  // Makes a second Destroy before the queue is applied do nothing, so the object is queued once.
  obj->destroyPending_ = true;
  pendingObjects_.push_back(obj);
}

void Scene::Destroy(Behaviour* b) {
  if (!b || !b->alive() || b->destroyPending_) return;
  b->destroyPending_ = true;
  pendingBehaviours_.push_back(b);
  if (!live_) ApplyDestroys();
}

void Scene::DestroyImmediate(SceneObject* obj) {
  if (!obj || !obj->alive()) return;
  DestroyTreeNow(obj, live_);
  Compact();
}

void Scene::DestroyAll() {
  pendingObjects_.clear();
  pendingBehaviours_.clear();
  // By index: a callback may make objects, which go too.
  for (size_t i = 0; i < objects_.size(); ++i) {
    SceneObject* o = objects_[i].get();
    // Children are skipped because DestroyTreeNow takes a root's whole tree with it.
    if (o->alive() && !o->transform_.parent_) DestroyTreeNow(o, live_);
  }
}

// OnDisable comes before OnDestroy, and a behaviour whose Setup never ran gets neither. The life
// flag falls last, so both callbacks still see the behaviour as alive. Its memory stays until
// Compact, as the scene's lists still point to it.
void Scene::DestroyBehaviourNow(Behaviour* b, bool callbacks) {
  if (callbacks) {
    Deactivate(b);
    if (b->setupDone_) Call(b, "OnDestroy", [b] { b->OnDestroy(); });
  }
  b->UnregisterInstance();
  b->life_->alive = false;
  dead_.push_back(b);
  dirty_ = true;
}

void Scene::DestroyTreeNow(SceneObject* obj, bool callbacks) {
  // Children first in the callbacks' eyes would hide the parent's state; the parent goes first.
  std::vector<SceneObject*> tree;
  std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
    tree.push_back(o);
    for (Transform* c : o->transform_.children_) collect(c->sceneObject());
  };
  // The whole tree is gathered before the first callback, so one that changes the children does
  // not disturb the walk.
  collect(obj);
  for (SceneObject* o : tree)
    for (auto& b : o->behaviours_)
      if (b->alive()) DestroyBehaviourNow(b.get(), callbacks);
  if (Transform* p = obj->transform_.parent_) p->RemoveChild(&obj->transform_);
  obj->transform_.parent_ = nullptr;
  // Cleared only after the behaviours of the whole tree have had their callbacks, which can
  // therefore still use the tree's objects.
  for (SceneObject* o : tree) o->life_->alive = false;
  dirty_ = true;
}

bool Scene::ApplyDestroys() {
  bool any = false;
  // An OnDestroy may call Destroy again. The queues are swapped out before use, so such requests
  // land in the emptied ones and are handled by another round in the same call.
  while (!pendingObjects_.empty() || !pendingBehaviours_.empty()) {
    any = true;
    std::vector<Behaviour*> bs;
    bs.swap(pendingBehaviours_);
    for (Behaviour* b : bs) {
      if (!b->alive()) continue;
      DestroyBehaviourNow(b, live_);
      auto& list = b->owner_->behaviours_;
      auto it = std::find_if(list.begin(), list.end(), [b](auto& p) { return p.get() == b; });
      if (it != list.end()) {
        // Moved rather than freed, because behaviours_ and the tick lists may still hold the raw
        // pointer; Compact frees it after purging them.
        graveyard_.push_back(std::move(*it));
        list.erase(it);
      }
    }
    std::vector<SceneObject*> os;
    os.swap(pendingObjects_);
    for (SceneObject* o : os)
      if (o->alive()) DestroyTreeNow(o, live_);
  }
  if (any) Compact();
  return any;
}

void Scene::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  // Forget destroyed behaviours before anything is freed, so no address can be reused meanwhile.
  std::sort(dead_.begin(), dead_.end());
  auto gone = [this](Behaviour* b) { return !b || std::binary_search(dead_.begin(), dead_.end(), b); };
  for (auto* list : {&behaviours_, &startQueue_, &updateList_, &lateList_})
    list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
  dead_.clear();
  graveyard_.clear();
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->alive(); }),
                 objects_.end());
}

SceneObject* Scene::FindWithTag(const std::string& tag) const {
  // An object waiting to be destroyed is still found, as it stays alive until ApplyDestroys.
  for (auto& o : objects_)
    if (o->alive() && o->shownInTree_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> r;
  for (auto& o : objects_)
    if (o->alive() && o->shownInTree_ && o->tag == tag) r.push_back(o.get());
  return r;
}

SceneObject* Scene::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (o->alive() && o->shownInTree_ && o->name == name) return o.get();
  return nullptr;
}

void Scene::RunStarts() {
  std::vector<Behaviour*> q;
  // Behaviours first enabled by a Start below go into the fresh queue and get their own Start on
  // the next call.
  q.swap(startQueue_);
  for (Behaviour* b : q) {
    if (!b || !b->alive()) continue;
    b->startQueued_ = false;
    if (!b->shownAndEnabled_) continue;  // queued again when next enabled
    b->started_ = true;
    updateList_.push_back(b);
    lateList_.push_back(b);
    Call(b, "Start", [b] { b->Start(); });
  }
}

// Index loops: behaviours started meanwhile are appended; ones that turn out not to use the
// phase (their base version ran) are dropped after the loop, keeping the order of the rest.
void Scene::RunUpdates() {
  bool drop = false;
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Behaviour* b = updateList_[i];
    if (!b->shownAndEnabled_) continue;  // destroyed ones leave the list before they are freed
    try {
      b->FrameTick();
    } catch (const std::exception& e) {
      Log::Error(std::string(e.what()) + " (in FrameTick of " + b->name() + ")");
    }
    // Read after the tick, since running the base version is what sets it. Erasing inside the loop
    // would skip a neighbour: removing index 2 moves entry 3 there while i goes on to 3.
    drop |= b->noTick_;
  }
  if (drop)
    updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(), [](Behaviour* b) { return b->noTick_; }),
                      updateList_.end());
}

void Scene::RunLateTicks() {
  bool drop = false;
  for (size_t i = 0; i < lateList_.size(); ++i) {
    Behaviour* b = lateList_[i];
    if (!b->shownAndEnabled_) continue;
    try {
      b->LateTick();
    } catch (const std::exception& e) {
      Log::Error(std::string(e.what()) + " (in LateTick of " + b->name() + ")");
    }
    // Kept apart from noTick_, so a behaviour can leave this list and still receive FrameTick.
    drop |= b->noLateTick_;
  }
  if (drop)
    lateList_.erase(std::remove_if(lateList_.begin(), lateList_.end(), [](Behaviour* b) { return b->noLateTick_; }),
                    lateList_.end());
}

void Scene::ForEachActive(const std::function<void(Behaviour*)>& f) {
  // By index, since f may attach behaviours and the push_back would invalidate iterators.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->shownAndEnabled_) f(b);
  }
}

}  // namespace cm
