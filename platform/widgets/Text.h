// Text: a string drawn in its layout rectangle with the default font (DejaVu Sans).
//
// An outlined text draws a rim of copies of its glyphs round the letters (and, with a drop, the
// same rim again further down), in outlineColor, before the letters themselves: cheap (a few
// extra quads per glyph) and readable on any background.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/Font.h"
#include "platform/widgets/Graphic.h"

namespace cm {

class Text : public BehaviourT<Text, Graphic> {
 public:
  Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }

  std::string text;
  int fontSize = 14;  ///< canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  /// Null: the default font.
  std::shared_ptr<Font> font;
  /// Width of the rim round the letters, canvas units; 0 draws none.
  float outlineWidth = 0;
  /// How far below the letters a second rim hangs as a drop shadow, canvas units; 0 draws none.
  float outlineDrop = 0;
  Color outlineColor = Color::FromBytes(31, 36, 64);

  const std::shared_ptr<Font>& activeFont() const;
  /// Glyph quads in screen pixels for the current rectangle and screen.
  std::vector<GlyphQuad> Layout() const;
  /// Width of the text on one line, canvas units.
  float preferredWidth() const;
  /// Where the rim's copies of the glyphs go, screen pixels from the letters; empty without an
  /// outline.
  std::vector<Vector2> RimOffsets() const;
  /// The rim's colour, faded with the letters.
  Color rimColor() const { return Color(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color.a); }
};

}  // namespace cm
