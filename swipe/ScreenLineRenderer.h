// ScreenLineRenderer: turns the player's swipe into two marker points in the scene.
//
// While the primary pointer is held it casts rays from the main camera against layer 9 and keeps
// the start marker where the press hit and the end marker where the pointer is now. A release
// with the markers more than `sensitivity` apart shows the slice effect and raises OnLineDrawn;
// a shorter one destroys both markers. The swipe is also drawn as a two-point line one unit in
// front of the orthographic interface camera.
//
// The markers are static (one pair for the program) and are children of the main camera, so they
// ride with it between press and release.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/math.h"
#include "platform/render/LineRenderer.h"

namespace cm {

class Camera;

class ScreenLineRenderer : public BehaviourT<ScreenLineRenderer> {
 public:
  /// Called with the near-plane points of the start and end rays and the end ray's direction.
  using LineDrawnHandler = std::function<void(Vector3 begin, Vector3 end, Vector3 depth)>;

  /// Multicast line-drawn event. Subscriptions are runtime state: a copy starts with none.
  class LineDrawnEvent {
   public:
    LineDrawnEvent() = default;
    LineDrawnEvent(const LineDrawnEvent&) {}
    LineDrawnEvent& operator=(const LineDrawnEvent&) { return *this; }

    /// Returns an id for Unsubscribe.
    int Subscribe(LineDrawnHandler h) {
      handlers_.emplace_back(++lastId_, std::move(h));
      return lastId_;
    }
    void Unsubscribe(int id) {
      std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    bool empty() const { return handlers_.empty(); }
    size_t count() const { return handlers_.size(); }
    void operator()(Vector3 begin, Vector3 end, Vector3 depth) const {
      // A handler may unsubscribe while being called, so walk a snapshot.
      auto snapshot = handlers_;
      for (auto& [id, h] : snapshot) h(begin, end, depth);
    }

   private:
    std::vector<std::pair<int, LineDrawnHandler>> handlers_;
    int lastId_ = 0;
  };

  /// Minimum world distance between the markers for a swipe to count.
  float sensitivity = 0.1f;
  LineDrawnEvent OnLineDrawn;
  /// A press was taken and not yet released.
  bool dragging = false;
  /// Start marker (object "startT", child of the main camera), or none.
  static inline Ref<Transform> startT;
  /// End marker (object "endT", child of the main camera), or none.
  static inline Ref<Transform> endT;
  /// The on-screen swipe line.
  Ref<LineRenderer> lr;
  /// Pointer position in pixels at the press.
  Vector3 lrStart;
  /// Pointer position in pixels in the latest dragged frame.
  Vector3 lrEnd;
  /// The main camera, taken at set-up.
  Ref<Camera> cam;
  /// Layer mask of the swipe rays: layer 9 only.
  int mask = 512;
  /// Orthographic interface camera in front of which the line is drawn.
  Ref<Camera> uicam;
  /// Shown along the line at a counted release; something else hides it again.
  Ref<SceneObject> sliceEffecrt;
  /// Swipes count only while the game lets them in (the mover travels or the tutorial waits);
  /// a scene without the game (the cutting bench) takes every swipe.
  bool onlyWhileRunning = true;

  /// Longest swipe ray, world units.
  static constexpr float kRayLength = 10.0f;

  void Setup() override;
  void Start() override;
  void FrameTick() override;

 private:
  /// Screen pixels to the view rectangle of an unrotated orthographic camera.
  Vector3 ScreenPointToCameraOrographic(Camera* pCam, Vector3 pPoint) const;
  /// Ray from `cam` through the pointer, against `mask`; the hit point or nothing.
  bool CastPointer(Vector3 screenPos, Vector3& hitPoint) const;
  /// Puts the marker on `point`, creating it under the camera when missing.
  void PlaceMarker(Ref<Transform>& marker, const char* name, Vector3 point) const;
  /// The game state that lets swipes in: the mover travels or the tutorial pause is on.
  static bool SwipesAllowed();
  bool TakesSwipes() const { return !onlyWhileRunning || SwipesAllowed(); }
  void Release();
  void RaiseLineDrawn();
};

}  // namespace cm
