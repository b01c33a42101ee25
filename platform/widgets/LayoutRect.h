// LayoutRect: the layout rectangle of a UI object.
//
// A rectangle is placed inside its parent's rectangle: the anchors (anchorMin, anchorMax) are
// fractions of the parent, the offsets (offsetMin, offsetMax) are canvas units added to the
// anchored corners. anchoredPosition and sizeDelta are the same state seen from the pivot:
//   sizeDelta = offsetMax - offsetMin,  anchoredPosition = offsetMin + sizeDelta * pivot.
// The object's transform adds to that: its local position (x, y) moves the rectangle in parent
// units and its local scale (x, y) scales it about its pivot, so animator clips on UI objects work.
// The canvas object's rectangle is the whole screen. Screen rectangles are pixels, origin at the
// bottom left, as Input reports the pointer. Sibling order is the transform's child order.
#pragma once

#include <array>

#include "platform/core/AnimatedFields.h"
#include "platform/core/Behaviour.h"
#include "platform/math/math.h"

namespace cm {

class Canvas;

class LayoutRect : public BehaviourT<LayoutRect>, public AnimatedFields {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 offsetMin{-50.0f, -50.0f};
  Vector2 offsetMax{50.0f, 50.0f};

  Vector2 sizeDelta() const { return offsetMax - offsetMin; }
  void setSizeDelta(Vector2 s);
  Vector2 anchoredPosition() const { return offsetMin + Vector2(sizeDelta().x * pivot.x, sizeDelta().y * pivot.y); }
  void setAnchoredPosition(Vector2 p);
  /// Both anchors at once.
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  /// Anchors (0,0)-(1,1) and zero offsets: the rectangle fills its parent.
  void Stretch();

  /// The rectangle in its own units relative to the pivot (x, y = -pivot * size).
  Rect rect() const;
  /// The rectangle on the screen, in pixels.
  Rect screenRect() const;
  /// Pixels per own unit on the screen (canvas scale times the scales above and of this one).
  Vector2 screenScale() const;
  /// Screen corners: bottom-left, top-left, top-right, bottom-right (pixels, z = 0).
  std::array<Vector3, 4> GetWorldCorners() const;
  bool ContainsScreenPoint(Vector2 p) const { return screenRect().Contains(p); }
  /// Shifts the anchored position so that the rectangle's centre lands on `screen` (pixels).
  void moveCentreTo(Vector2 screen);

  /// Moves under `parent` (another layout rectangle, or null for the root). With
  /// worldPositionStays the offsets are recomputed so the screen rectangle stays where it was.
  void SetParent(LayoutRect* parent, bool worldPositionStays = true);
  LayoutRect* parentRect() const;
  /// The canvas this rectangle belongs to (nearest up the chain), or null.
  Canvas* canvas() const;

  /// Gets the object's layout rectangle, adding one when it has none.
  static LayoutRect* Of(SceneObject* obj);
  /// A new UI object under `parent` (may be null) with a layout rectangle.
  static LayoutRect* Create(const std::string& name, LayoutRect* parent);

  // Animated fields "anchoredPosition.x/y", "sizeDelta.x/y", "pivot.x/y".
  bool SetAnimatedFloat(const std::string& field, float value) override;
  bool GetAnimatedFloat(const std::string& field, float& value) const override;

  /// A placed rectangle: where it is on the screen and how many pixels one unit of its children is.
  struct Frame {
    Rect rect;
    Vector2 scale;
  };
  /// This rectangle's frame given its parent's, for walks down a hierarchy (each screenRect()
  /// call walks up the chain instead).
  Frame ComputeFrameFrom(const Frame& parent) const;
  static Frame ScreenFrame();

 private:
  Frame ComputeFrame() const;
  static Frame ParentFrameOf(const Transform* t);
  void PlaceAt(const Rect& screen, const Frame& parentFrame);
};

}  // namespace cm
