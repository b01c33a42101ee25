// Text: a string drawn in its layout rectangle with the default font (DejaVu Sans).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Graphic.h"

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

  const std::shared_ptr<Font>& activeFont() const;
  /// Glyph quads in screen pixels for the current rectangle and screen.
  std::vector<GlyphQuad> Layout() const;
  /// Width of the text on one line, canvas units.
  float preferredWidth() const;
};

}  // namespace cm
