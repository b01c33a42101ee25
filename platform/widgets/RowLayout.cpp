/*
 * Lays the shown child rectangles out in one horizontal row. A first pass measures each child, a
 * second gives it a slot that may be wider than the child, and a third writes anchors and offsets
 * while a running x moves right. The scratch vectors are parallel: index i means the same child in
 * each.
 */
#include "platform/widgets/RowLayout.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/widgets/LayoutRect.h"

namespace cm {

void RowLayout::SetLayout() {
  LayoutRect* self = GetBehaviour<LayoutRect>();
  if (!self) return;
  std::vector<LayoutRect*>& kids = kids_;
  kids.clear();
  for (Transform* c : transform()->children())
    if (c->sceneObject()->isShown())
      if (auto* rt = c->sceneObject()->GetBehaviour<LayoutRect>()) kids.push_back(rt);
  if (kids.empty()) return;

  Rect r = self->rect();
  const float W = r.width - padding.left - padding.right;
  const float H = r.height - padding.top - padding.bottom;
  const int n = static_cast<int>(kids.size());
  const float gaps = spacing * static_cast<float>(n - 1);
  // The enum value is read as a 3 by 3 grid: 5 gives column 2 and row 1, so alignX = 1 and alignY
  // = 0.5.
  const float alignX = static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f;
  const float alignY = static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f;

  std::vector<float>&w = w_, &h = h_, &slot = slot_;
  w.assign(n, 0);
  h.assign(n, 0);
  slot.assign(n, 0);
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    // The child's own size in this rectangle's units (its rect(), without walking up again).
    const LayoutRect* k = kids[i];
    float cw = (k->anchorMax.x - k->anchorMin.x) * r.width + k->sizeDelta().x;
    float ch = (k->anchorMax.y - k->anchorMin.y) * r.height + k->sizeDelta().y;
    w[i] = (childControlWidth && childForceExpandWidth) ? std::max(0.0f, (W - gaps) / static_cast<float>(n)) : cw;
    h[i] = (childControlHeight && childForceExpandHeight) ? H : ch;
    sum += w[i];
  }
  // Spare width never goes negative. With W = 320, spacing 20 and two children of 100, extra is
  // (320 - 20 - 200) / 2 = 50.
  const float extra = childForceExpandWidth ? std::max(0.0f, W - gaps - sum) / static_cast<float>(n) : 0.0f;
  float total = gaps;
  for (int i = 0; i < n; ++i) total += slot[i] = w[i] + extra;

  float x = padding.left + (W - total) * alignX;
  for (int i = 0; i < n; ++i) {
    float cx = x + (slot[i] - w[i]) * alignX;
    float top = padding.top + (H - h[i]) * alignY;
    LayoutRect* k = kids[i];
    // Both anchors sit at the parent's top left corner, so the offsets below are plain positions,
    // with y negative going down.
    k->anchorMin = k->anchorMax = {0, 1};
    k->offsetMin = {cx, -(top + h[i])};
    k->offsetMax = {cx + w[i], -top};
    x += slot[i] + spacing;
  }
}

}  // namespace cm
