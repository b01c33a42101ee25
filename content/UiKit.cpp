/*
 * Builds the interface in layers: every rectangle comes from Box, Img and Txt put a graphic on
 * one, and the buttons, cards and counters combine these. Plate, Card and Kit read the rectangle's
 * size once to pick a sprite, so the rectangle needs its final size before it is passed in. The
 * only state kept between calls is the sprite cache in Rounded, which is shared by all UiKit
 * values.
 */
#include "content/UiKit.h"

#include <cmath>
#include <map>
#include <tuple>

#include "content/CodeSprites.h"
#include "platform/core/SceneObject.h"

namespace cm {

Color UiKit::FaceColour(Style s) {
  switch (s) {
    case Style::Primary: return Color::FromBytes(60, 200, 110);
    case Style::Secondary: return Color::FromBytes(255, 180, 60);
    case Style::Neutral: return Color::white();
  }
  return Color::white();
}

// A darker tone of the same style's face, so the two switches must be changed together: Primary's
// green channel goes from 200 on the face to 137 here.
Color UiKit::ShadowColour(Style s) {
  switch (s) {
    case Style::Primary: return Color::FromBytes(35, 137, 74);
    case Style::Secondary: return Color::FromBytes(201, 132, 42);
    case Style::Neutral: return Color::FromBytes(184, 194, 214);
  }
  return Color::black();
}

// The offsets are stored as given, so an inset from the right or top edge is negative: {70, 0} and
// {-10, 0} between full anchors leave 70 pixels free on the left and 10 on the right.
LayoutRect* UiKit::Box(const std::string& name, LayoutRect* parent, Vector2 aMin, Vector2 aMax, Vector2 oMin,
                       Vector2 oMax) const {
  LayoutRect* r = LayoutRect::Create(name, parent ? parent : canvas);
  r->SetAnchors(aMin, aMax);
  r->offsetMin = oMin;
  r->offsetMax = oMax;
  return r;
}

// A radius of half the height makes the ends semicircles: a plate 96 high gets 48.
Image* UiKit::Plate(LayoutRect* r) const {
  return Img(r, Rounded(r->sizeDelta(), r->sizeDelta().y * 0.5f), Color(kInk.r, kInk.g, kInk.b, 0.35f));
}

Image* UiKit::Card(LayoutRect* r) const {
  Image* card = Img(r, Rounded(r->sizeDelta(), 48, false), Color::white(), true);
  card->shadowColor = Color(kInk.r, kInk.g, kInk.b, 0.3f);
  card->shadowOffset = 16;
  return card;
}

LayoutRect* UiKit::Counter(const std::string& name, LayoutRect* parent, std::shared_ptr<Sprite> icon, Text*& total) const {
  LayoutRect* plate = At(name, parent, {1, 1}, {-180, -80}, {300, 96});
  Plate(plate);
  // The icon straddles the plate's left edge: centred 20 inside it and 110 wide, it reaches 35
  // pixels out, and 7 above and below the 96 high plate.
  Img(At(name + "Icon", plate, {0, 0.5f}, {20, 0}, {110, 110}), std::move(icon));
  total = Bold(Box(name + "Total", plate, {0, 0}, {1, 1}, {70, 0}, {-10, 0}), "0", 60, Color::white(), 4);
  return plate;
}

// Both anchors are the same point, so the size does not follow the parent's. Position {-180, -80}
// with size {300, 96} gives offsets {-330, -128} and {-30, -32}.
LayoutRect* UiKit::At(const std::string& name, LayoutRect* parent, Vector2 anchor, Vector2 pos, Vector2 size) const {
  return Box(name, parent, anchor, anchor, pos - size * 0.5f, pos + size * 0.5f);
}

Image* UiKit::Img(LayoutRect* r, std::shared_ptr<Sprite> s, Color c, bool raycast) const {
  Image* i = r->sceneObject()->AddBehaviour<Image>();
  i->sprite = std::move(s);
  i->color = c;
  i->raycastTarget = raycast;
  return i;
}

Text* UiKit::Txt(LayoutRect* r, const std::string& t, int size, Color c) const {
  Text* x = r->sceneObject()->AddBehaviour<Text>();
  x->text = t;
  x->fontSize = size;
  x->color = c;
  x->alignment = TextAnchor::MiddleCenter;
  // A label lies over its button, so it must not be a target for presses itself.
  x->raycastTarget = false;
  return x;
}

Text* UiKit::Bold(LayoutRect* r, const std::string& t, int size, Color c, float rim, float drop) const {
  Text* x = Txt(r, t, size, c);
  x->font = Font::Bold();
  x->outlineWidth = rim;
  x->outlineDrop = drop;
  x->outlineColor = kInk;
  return x;
}

Button* UiKit::Btn(LayoutRect* r, std::shared_ptr<Sprite> s, Color c, const std::string& label) const {
  // The image is the raycast target, since the label above it is not one.
  Image* i = Img(r, std::move(s), c, true);
  Button* b = r->sceneObject()->AddBehaviour<Button>();
  b->targetGraphic = i;
  if (!label.empty()) {
    LayoutRect* t = Box(r->sceneObject()->name + "Label", r, {0, 0}, {1, 1});
    Bold(t, label, kLabelSize, kInk);
  }
  return b;
}

std::shared_ptr<Sprite> UiKit::Rounded(Vector2 size, float radius, bool shaded) {
  static std::map<std::tuple<int, int, int, bool>, std::shared_ptr<Sprite>> made;
  // Sizes are rounded before they become the key, so 300.2 and 300.4 share a sprite; the floor of
  // 4 keeps a zero or negative size drawable.
  const int w = std::max(4, static_cast<int>(std::lround(size.x))), h = std::max(4, static_cast<int>(std::lround(size.y)));
  const int rad = static_cast<int>(std::lround(radius));
  std::shared_ptr<Sprite>& s = made[{w, h, rad, shaded}];
  // A large face is drawn at half its size, a panel's card at a quarter: scaled up the edge is
  // still smooth (a ramp of a few pixels on the largest screens), and it costs far fewer pixels.
  const int k = w * h > 400000 ? 4 : w * h > 60000 ? 2 : 1;
  // The radius shrinks with the sides to keep the proportions: 800 by 600 is 480000 pixels, so k
  // is 4 and a radius of 48 is drawn as 12 on 200 by 150.
  if (!s)
    s = CodeSprites::RoundedRect("rounded" + std::to_string(w) + "x" + std::to_string(h), w / k, h / k,
                                 static_cast<float>(rad) / k, shaded);
  return s;
}

Button* UiKit::Kit(LayoutRect* r, Style style, const std::string& label, std::shared_ptr<Sprite> icon) const {
  const Vector2 size = r->sizeDelta();
  Image* face = Img(r, Rounded(size, kCorner), FaceColour(style), true);
  face->shadowColor = ShadowColour(style);
  face->shadowOffset = kShadow;
  Button* b = r->sceneObject()->AddBehaviour<Button>();
  b->targetGraphic = face;
  // Equal to the shadow's offset, so the pressed face comes down exactly onto its shadow.
  b->pressDepth = kShadow;
  // The face sinks when pressed; a slight darkening is all the tint it needs.
  b->colors.pressedColor = Color(0.93f, 0.93f, 0.93f, 1);
  const bool onColour = style != Style::Neutral;
  const std::string name = r->sceneObject()->name;
  float textShift = 0;
  if (icon) {
    const float side = std::min(size.y * 0.62f, 110.0f);
    if (label.empty()) {
      Img(At(name + "Icon", r, {0.5f, 0.5f}, {0, 0}, {side, side}), std::move(icon));
    } else {
      // Icon, gap and label are centred as one group. With a side of 93 and a label 200 wide the
      // total is 311: the icon's centre goes to -109 and the text shifts by 55.5, which leaves the
      // 18 pixel gap between them.
      const float labelWidth = Font::Bold()->MeasureWidth(label, static_cast<float>(kLabelSize));
      const float gap = 18;
      const float total = side + gap + labelWidth;
      Img(At(name + "Icon", r, {0.5f, 0.5f}, {-total * 0.5f + side * 0.5f, 0}, {side, side}), std::move(icon));
      textShift = (side + gap) * 0.5f;
    }
  }
  if (!label.empty()) {
    // The same shift on both sides moves the box without changing its width.
    LayoutRect* t = Box(name + "Label", r, {0, 0}, {1, 1}, {textShift, 0}, {textShift, 0});
    Bold(t, label, kLabelSize, onColour ? Color::white() : kInk, onColour ? kLabelRim : 0);
  }
  return b;
}

}  // namespace cm
