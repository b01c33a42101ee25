#include "content/UiKit.h"

#include "platform/SceneObject.h"

namespace cm {

LayoutRect* UiKit::Box(const std::string& name, LayoutRect* parent, Vector2 aMin, Vector2 aMax, Vector2 oMin,
                       Vector2 oMax) const {
  LayoutRect* r = LayoutRect::Create(name, parent ? parent : canvas);
  r->SetAnchors(aMin, aMax);
  r->offsetMin = oMin;
  r->offsetMax = oMax;
  return r;
}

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
  x->raycastTarget = false;
  return x;
}

Button* UiKit::Btn(LayoutRect* r, std::shared_ptr<Sprite> s, Color c, const std::string& label) const {
  Image* i = Img(r, std::move(s), c, true);
  Button* b = r->sceneObject()->AddBehaviour<Button>();
  b->targetGraphic = i;
  if (!label.empty()) {
    LayoutRect* t = Box(r->sceneObject()->name + "Label", r, {0, 0}, {1, 1});
    Txt(t, label, 56, Color::black());
  }
  return b;
}

}  // namespace cm
