// SceneObject: a node of the scene graph with a transform, name, tag, layer, active flag and
// behaviours. Objects live in a Scene (the live scene or the template store's scene); the scene
// owns them and applies their destroy at the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace cm {

class Scene;

class SceneObject : public Object {
 public:
  SceneObject(Scene* scene, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }
  uint64_t creationIndex() const { return creationIndex_; }
  bool HasTag(const std::string& t) const { return tag == t; }

  bool isShown() const { return shownSelf_; }
  bool isShownInTree() const { return shownInTree_; }
  void SetShown(bool on);
  /// Destroy pending at the end of this frame.
  bool destroyPending() const { return destroyPending_; }

  /// Adds a behaviour; on an active object of the live scene its Setup and OnEnable run now.
  template <class T, class... Args>
  T* AddBehaviour(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    Attach(std::move(b));
    return raw;
  }
  template <class T>
  T* GetBehaviour() const {
    return FindBehaviour<T>(behaviours_);
  }
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> r;
    for (auto& b : behaviours_)
      if (T* t = dynamic_cast<T*>(b.get())) r.push_back(t);
    return r;
  }
  /// Depth-first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* GetBehaviourInChildren(bool includeInactive = false) const {
    if (!includeInactive && !shownInTree_ && !isTemplateScene()) return nullptr;
    if (T* t = GetBehaviour<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->sceneObject()->GetBehaviourInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const {
    std::vector<T*> r;
    CollectInChildren(r, includeInactive);
    return r;
  }
  template <class T>
  T* GetBehaviourInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->sceneObject()->GetBehaviour<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  // Shortcuts to the current engine's live scene.
  static SceneObject* Create(const std::string& name, Transform* parent = nullptr);
  /// Copies a template (or any object) under `parent`, keeping its local values there.
  static SceneObject* CopyTemplate(const SceneObject* original, Transform* parent = nullptr);
  static SceneObject* CopyTemplate(const SceneObject* original, Vector3 position, Quaternion rotation,
                                  Transform* parent = nullptr);
  static void Destroy(SceneObject* obj);
  static void Destroy(Behaviour* b);
  /// First active object with the tag, in creation order.
  static SceneObject* FindWithTag(const std::string& tag);
  static std::vector<SceneObject*> FindAllWithTag(const std::string& tag);
  static SceneObject* Find(const std::string& name);

 private:
  friend class Scene;
  friend class Transform;
  friend class Behaviour;
  void Attach(std::unique_ptr<Behaviour> b);
  void RefreshActive();
  bool isTemplateScene() const;
  int rootIndex() const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !shownInTree_ && !isTemplateScene()) return;
    for (auto& b : behaviours_)
      if (T* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    for (Transform* c : transform_.children()) c->sceneObject()->CollectInChildren(out, includeInactive);
  }

  Scene* scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  uint64_t creationIndex_ = 0;
  bool shownSelf_ = true;
  bool shownInTree_ = true;
  bool destroyPending_ = false;
};

}  // namespace cm
