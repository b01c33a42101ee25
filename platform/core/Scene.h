// Scene: owns scene objects in creation order and runs the behaviour phases of a frame.
//
// A live scene runs lifecycle calls; the template store keeps its templates in a scene that is
// not live (no Setup, no FrameTick, never searched by find-by-tag). Destroy in a live scene is
// deferred to ApplyDestroys(), which the engine calls at the end of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneObject.h"

namespace cm {

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

class Scene {
 public:
  explicit Scene(bool live = true) : live_(live) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  bool live() const { return live_; }

  SceneObject* Create(const std::string& name, Transform* parent = nullptr);
  /// Deep copy of `original` (from any scene) under `parent`, keeping its local values there.
  /// References inside the copied hierarchy are remapped to the copies; others are kept.
  /// With a pose, the copy is placed at that world position and rotation before its set-up runs.
  SceneObject* CopyTemplate(const SceneObject* original, Transform* parent = nullptr,
                           std::optional<Pose> pose = std::nullopt);

  void Destroy(SceneObject* obj);
  void Destroy(Behaviour* b);
  void DestroyImmediate(SceneObject* obj);
  /// Destroys every object now, as a destroy does (OnDisable, OnDestroy in a live scene), before
  /// the scene goes: what behaviours registered with process-wide services is let go. The
  /// objects stay in memory, dead, until the scene is freed.
  void DestroyAll();

  SceneObject* FindWithTag(const std::string& tag) const;
  std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
  SceneObject* Find(const std::string& name) const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  size_t objectCount() const { return objects_.size(); }

  // Frame phases, called by the engine in its fixed order.
  void RunStarts();
  void RunUpdates();
  void RunLateTicks();
  /// Applies pending destroys; true when anything was destroyed.
  bool ApplyDestroys();
  /// Calls f on every live behaviour that is active and enabled and has started.
  void ForEachActive(const std::function<void(Behaviour*)>& f);

  /// Runs one behaviour callback; an exception is logged and the frame goes on.
  static void Call(Behaviour* b, const char* what, const std::function<void()>& f);

 private:
  friend class SceneObject;
  friend class Behaviour;
  SceneObject* NewObject(const std::string& name);
  SceneObject* CloneTree(const SceneObject* src, std::unordered_map<const Object*, Object*>& map);
  void Register(Behaviour* b);
  void Activate(Behaviour* b);
  void Deactivate(Behaviour* b);
  void DestroyTreeNow(SceneObject* obj, bool callbacks);
  void DestroyBehaviourNow(Behaviour* b, bool callbacks);
  void Compact();

  bool live_;
  uint64_t nextIndex_ = 0;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // live scene only, in attach order
  std::vector<Behaviour*> startQueue_;
  // Started behaviours that use the phase; ones whose base FrameTick/LateTick ran drop out.
  std::vector<Behaviour*> updateList_;
  std::vector<Behaviour*> lateList_;
  std::vector<Behaviour*> dead_;                         // destroyed since the last Compact
  std::vector<std::unique_ptr<Behaviour>> graveyard_;    // freed after the lists forget them
  std::vector<SceneObject*> pendingObjects_;
  std::vector<Behaviour*> pendingBehaviours_;
  bool dirty_ = false;
};

}  // namespace cm
