// RowLayout: places the active children of its rectangle left to right in sibling
// order, with padding and spacing. Children keep their own width unless childControlWidth; with
// childForceExpandWidth the spare width is shared out between the children's slots and each
// child sits in its slot by childAlignment. Runs before drawing and before the UI pass
// (Canvas::ForceUpdateCanvases) and whenever SetLayout() is called.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/widgets/Font.h"

namespace cm {

class LayoutRect;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class RowLayout : public BehaviourT<RowLayout> {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  /// Lays the children out now.
  void SetLayout();
  void LateTick() override { SetLayout(); }

 private:
  // Scratch of each layout, kept so the layout every frame allocates nothing.
  std::vector<cm::LayoutRect*> kids_;
  std::vector<float> w_, h_, slot_;
};

}  // namespace cm
