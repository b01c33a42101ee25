// Font: a TrueType font baked into a glyph atlas with stb_truetype, and text layout with it.
//
// The default font is DejaVu Sans (and its bold face), found through fontconfig or at the usual
// Debian paths; if no font file is found the font is empty (every glyph has no size) and one
// warning is logged. Glyphs are baked once at kBakeSize pixels for Latin-1 and scaled to the asked
// size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/Texture.h"

namespace cm {

struct GlyphQuad {
  Rect screen;   ///< where the glyph goes, pixels (origin bottom left)
  Vector4 uv;    ///< uMin, vMin, uMax, vMax in the atlas (v up)
  uint32_t codepoint = 0;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Font {
 public:
  static constexpr float kBakeSize = 64.0f;

  /// Loads and bakes a TrueType file; null (with an error logged) when it cannot.
  static std::shared_ptr<Font> Load(const std::string& path);
  /// DejaVu Sans, loaded once. Never null; empty when no font file was found.
  static std::shared_ptr<Font> Default();
  /// DejaVu Sans Bold, loaded once: titles, buttons, counters. Never null; the regular face when
  /// no bold file is found.
  static std::shared_ptr<Font> Bold();
  /// The path of DejaVu Sans (or DejaVu Sans Bold) on this machine, or "" when none is found.
  static std::string FindDefaultPath(bool bold = false);

  const std::string& path() const { return path_; }
  bool empty() const { return glyphs_.empty(); }
  /// Glyph atlas: white RGB, coverage in alpha.
  const std::shared_ptr<Texture>& atlas() const { return atlas_; }

  /// Advance width of `text` (UTF-8, one line) at `pixelSize`.
  float MeasureWidth(const std::string& text, float pixelSize) const;
  float lineHeight(float pixelSize) const { return lineHeight_ * pixelSize / kBakeSize; }
  /// Lays out `text` (UTF-8; "\n" breaks lines, long lines wrap at spaces) inside `box` with the
  /// given alignment; each visible glyph gives a quad.
  std::vector<GlyphQuad> Layout(const std::string& text, float pixelSize, const Rect& box, TextAnchor alignment,
                                bool wrap = true) const;

  struct Glyph {
    float x0, y0, x1, y1;  // atlas pixels
    float xoff, yoff;      // from the pen, y down, at kBakeSize
    float advance;
  };
  const Glyph* glyph(uint32_t cp) const;

 private:
  std::string path_;
  std::vector<Glyph> glyphs_;  // codepoints 32..255
  std::shared_ptr<Texture> atlas_;
  float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};

}  // namespace cm
