// Canvas: the root of a screen-space UI. Its object's layout rectangle is the whole screen;
// canvas units are the reference resolution (portrait 1080 x 1920) scaled to the screen, blending
// the width and height ratios in log space by matchWidthOrHeight (0 = width, 1 = height), or
// taking the smaller ratio (fitReference).
// Canvases draw and take the pointer in sortingOrder, then creation order (later on top).
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/math.h"

namespace cm {

class LayoutRect;

class Canvas : public BehaviourT<Canvas> {
 public:
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  /// Scale by the smaller of the width and height ratios instead, so the whole reference fits
  /// the screen: on a screen of another shape (landscape too) nothing laid out apart overlaps.
  bool fitReference = false;
  int sortingOrder = 0;

  Canvas();

  /// Screen pixels per canvas unit.
  float scaleFactor() const;
  /// Screen size in pixels (Screen's size; 1080 x 1920 without a window).
  static Vector2 screenSize();
  LayoutRect* rectTransform() const;

  /// Enabled canvases of the current engine's scene, back to front.
  static std::vector<Canvas*> all();
  /// Runs pending layout (horizontal strips) on every canvas; the UI pass and renderers call it.
  static void ForceUpdateCanvases();

  /// A new canvas object (with its layout rectangle) at the root of the live scene.
  static Canvas* Create(const std::string& name = "Canvas");

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cm
