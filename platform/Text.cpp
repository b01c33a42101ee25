/*
 * Lays out and measures a string with its own font or the default.
 */
#include "platform/Text.h"

#include "platform/LayoutRect.h"

namespace cm {

const std::shared_ptr<Font>& Text::activeFont() const {
  if (font) return font;
  // Static because the function returns a reference; all texts share it.
  static const std::shared_ptr<Font> def = Font::Default();
  return def;
}

std::vector<GlyphQuad> Text::Layout() const {
  LayoutRect* rt = rectTransform();
  if (!rt) return {};
  // Canvas units become pixels: size 14 at vertical scale 2 is laid out at 28.
  return activeFont()->Layout(text, static_cast<float>(fontSize) * rt->screenScale().y, rt->screenRect(), alignment,
                              wrap);
}

float Text::preferredWidth() const { return activeFont()->MeasureWidth(text, static_cast<float>(fontSize)); }

}  // namespace cm
