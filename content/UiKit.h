// UiKit: short forms for laying out the interface under one canvas rectangle, and the kit's
// widgets: rounded buttons with a drop shadow that sink when pressed, bold outlined titles and
// labels, icons.
#pragma once

#include <memory>
#include <string>

#include "platform/math/math.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"

namespace cm {

struct UiKit {
  /// Text on light surfaces, and the rim of text on colour: never pure black.
  static constexpr Color kInk = Color::FromBytes(31, 36, 64);
  /// Buttons: primary (play, continue), secondary (video, skip), neutral (settings, close).
  enum class Style { Primary, Secondary, Neutral };
  static constexpr float kCorner = 28;      ///< button corner radius, reference pixels
  static constexpr float kShadow = 10;      ///< button drop and press depth
  static constexpr int kLabelSize = 54;     ///< button labels
  static constexpr float kLabelRim = 4;     ///< rim of a label on colour

  static Color FaceColour(Style s);
  static Color ShadowColour(Style s);

  /// Parent of every rectangle made with a null parent.
  LayoutRect* canvas;

  /// A rectangle between the anchors, inset by the offsets (reference pixels).
  LayoutRect* Box(const std::string& name, LayoutRect* parent, Vector2 aMin, Vector2 aMax, Vector2 oMin = {0, 0},
                  Vector2 oMax = {0, 0}) const;
  /// A widget centred at `pos` (reference pixels from the parent's anchor point).
  LayoutRect* At(const std::string& name, LayoutRect* parent, Vector2 anchor, Vector2 pos, Vector2 size) const;
  Image* Img(LayoutRect* r, std::shared_ptr<Sprite> s, Color c = Color::white(), bool raycast = false) const;
  /// A text centred in `r`.
  Text* Txt(LayoutRect* r, const std::string& t, int size, Color c = Color::white()) const;
  /// A bold text centred in `r`, with a rim of `rim` reference pixels in kInk (none at 0) and a
  /// drop of the rim below it.
  Text* Bold(LayoutRect* r, const std::string& t, int size, Color c = Color::white(), float rim = 0,
             float drop = 0) const;
  /// A clickable image, with a label in kInk filling it when `label` is not empty.
  Button* Btn(LayoutRect* r, std::shared_ptr<Sprite> s, Color c, const std::string& label) const;
  /// A dark translucent rounded plate filling `r`, behind counters and strips, so they read on
  /// every sky.
  Image* Plate(LayoutRect* r) const;
  /// A white card with a soft shadow filling `r`: the body of a panel; presses on it stop there.
  Image* Card(LayoutRect* r) const;
  /// A counter at the top right of `parent`: `icon` on a dark plate beside a bold number, which
  /// `total` gets. Its icon is the child `name` + "Icon".
  LayoutRect* Counter(const std::string& name, LayoutRect* parent, std::shared_ptr<Sprite> icon, Text*& total) const;
  /// A rounded button of the kit filling `r`: its face in the style's colour on a drop shadow,
  /// sinking onto it while pressed; the label bold and centred (beside the icon when one is given).
  Button* Kit(LayoutRect* r, Style style, const std::string& label, std::shared_ptr<Sprite> icon = nullptr) const;
  /// A white rounded rectangle sprite of `size` (reference pixels), shaded like a button face
  /// or flat; shared by equal ones.
  static std::shared_ptr<Sprite> Rounded(Vector2 size, float radius, bool shaded = true);
};

}  // namespace cm
