// CanvasDraws: the interface canvases as screen-pixel quads for the render list, in drawing
// order: canvases by sorting order, each object's images and texts before its children's, open
// drop-down lists last, over everything. It lives with the widgets because it reads them; the
// render list reaches it through the builder the widgets install (render/ does not know them).
#pragma once

#include <vector>

#include "platform/render/RenderList.h"

namespace cm {

class CanvasDraws {
 public:
  /// The backdrop canvases (sorting order below zero) or the others, into `out`.
  static void Build(bool backdrop, std::vector<QuadBatch>& out);
};

}  // namespace cm
