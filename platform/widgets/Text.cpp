#include "platform/widgets/Text.h"

#include <cmath>

#include "platform/widgets/LayoutRect.h"

namespace cm {

const std::shared_ptr<Font>& Text::activeFont() const {
  if (font) return font;
  static const std::shared_ptr<Font> def = Font::Default();
  return def;
}

std::vector<GlyphQuad> Text::Layout() const {
  LayoutRect* rt = rectTransform();
  if (!rt) return {};
  return activeFont()->Layout(text, static_cast<float>(fontSize) * rt->screenScale().y, rt->screenRect(), alignment,
                              wrap);
}

float Text::preferredWidth() const { return activeFont()->MeasureWidth(text, static_cast<float>(fontSize)); }

std::vector<Vector2> Text::RimOffsets() const {
  std::vector<Vector2> out;
  LayoutRect* rt = rectTransform();
  if (!rt || outlineWidth <= 0) return out;
  const float scale = rt->screenScale().y;
  const float w = outlineWidth * scale;
  // Eight copies close the rim while it is thin on the screen; a wide one needs sixteen so the
  // gaps between copies stay under a pixel.
  const int n = w > 2.5f ? 16 : 8;
  const float drop = outlineDrop * scale;
  for (float down : drop > 0 ? std::vector<float>{drop, 0.0f} : std::vector<float>{0.0f})
    for (int k = 0; k < n; ++k) {
      const float a = 2 * kPI * static_cast<float>(k) / static_cast<float>(n);
      out.push_back({std::cos(a) * w, std::sin(a) * w - down});
    }
  return out;
}

}  // namespace cm
