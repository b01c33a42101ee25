/*
 * Turns the widget tree into a flat list of textured quads, where later quads cover earlier ones.
 * Build settles pending layout, picks the canvases of the requested layer and walks each object
 * tree depth first, adding an object's own graphics before its children. Expanded drop-downs are
 * only noted during the walk; their rows are added at the end.
 */
#include "platform/widgets/CanvasDraws.h"

#include <algorithm>
#include <functional>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Pressable.h"
#include "platform/widgets/Text.h"

namespace cm {

namespace {
// Corners run from bottom left through bottom right and top right to top left, at depth 0.
void AddRect(std::vector<QuadBatch>& out, const std::shared_ptr<Texture>& tex, const Rect& r, const Vector4& uv, Color c) {
  Vector3 q[4] = {{r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMin(), r.yMax(), 0}};
  RenderList::AddQuad(out, tex, q, uv, c);
}
}  // namespace

void CanvasDraws::Build(bool backdrop, std::vector<QuadBatch>& out) {
  out.clear();
  // Layout must settle before any screen rectangle is read below.
  Canvas::ForceUpdateCanvases();
  std::vector<Canvas*> canvases;
  // Negative orders form the backdrop, so a canvas at order 0 belongs to the other pass.
  for (Canvas* c : Canvas::all())
    if ((c->sortingOrder < 0) == backdrop) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Dropdown*> openLists;
  // A std::function, because the lambda has to call itself for the children.
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    // A hidden object cuts off its whole subtree.
    if (!o->isShownInTree()) return;
    // A control tints its target graphic by state (pressed, disabled).
    auto tintOf = [o](const Graphic* g) {
      Color t = Color::white();
      // A Pressable without a target graphic tints every image on its object. Children are not
      // affected, since only this object's Pressable is looked up.
      if (auto* sel = o->GetBehaviour<Pressable>())
        if (sel->targetGraphic.get() == g || !sel->targetGraphic) t = sel->tint();
      return t;
    };
    for (auto& b : o->behaviours()) {
      if (auto* dd = dynamic_cast<Dropdown*>(b.get()); dd && dd->isExpanded() && dd->isShownAndEnabled())
        openLists.push_back(dd);
      if (!b->isShownAndEnabled()) continue;
      if (auto* img = dynamic_cast<Image*>(b.get())) {
        const auto& sp = img->activeSprite();
        Rect full = img->rectTransform() ? img->rectTransform()->screenRect() : Rect{};
        Vector4 uv = sp ? sp->uv() : Vector4(0, 0, 1, 1);
        Rect r = full;
        if (img->type == Image::Type::Filled) {
          // A filled image covers only part of its full rectangle; both are needed to find the
          // matching part of the texture.
          r = img->filledScreenRect();
          // Crop the texture coordinates with the rectangle so the picture is cut, not squeezed.
          if (full.width > 0 && full.height > 0) {
            // If the left 40 of 100 pixels are filled, u0 is 0 and u1 is 0.4; a sprite spanning u
            // 0.5 to 1 is then cut to 0.5 to 0.7.
            float u0 = (r.xMin() - full.xMin()) / full.width, u1 = (r.xMax() - full.xMin()) / full.width;
            float v0 = (r.yMin() - full.yMin()) / full.height, v1 = (r.yMax() - full.yMin()) / full.height;
            uv = {Scalar::LerpNoClamp(uv.x, uv.z, u0), Scalar::LerpNoClamp(uv.y, uv.w, v0),
                  Scalar::LerpNoClamp(uv.x, uv.z, u1), Scalar::LerpNoClamp(uv.y, uv.w, v1)};
          }
        }
        if (r.width <= 0 || r.height <= 0 || img->color.a <= 0) continue;
        if (img->shadowColor.a > 0) {
          Rect s = r;
          // The offset is in canvas units, so the screen scale turns it into pixels. The shadow
          // goes in before the image to lie beneath it.
          s.y -= img->shadowOffset * img->rectTransform()->screenScale().y;
          AddRect(out, sp ? sp->texture : nullptr, s, uv, img->shadowColor * tintOf(img));
        }
        AddRect(out, sp ? sp->texture : nullptr, r, uv, img->color * tintOf(img));
      } else if (auto* txt = dynamic_cast<Text*>(b.get())) {
        if (txt->text.empty() || txt->color.a <= 0) continue;
        const auto& font = txt->activeFont();
        if (!font || font->empty()) continue;
        const std::vector<GlyphQuad> glyphs = txt->Layout();
        // All rim copies come before any glyph face, so the rim of one letter cannot cover its
        // neighbour.
        for (Vector2 d : txt->RimOffsets())
          for (const GlyphQuad& g : glyphs)
            AddRect(out, font->atlas(), {g.screen.x + d.x, g.screen.y + d.y, g.screen.width, g.screen.height}, g.uv,
                    txt->rimColor());
        for (const GlyphQuad& g : glyphs) AddRect(out, font->atlas(), g.screen, g.uv, txt->color);
      }
    }
    // Children follow the object's own graphics and so lie over them.
    for (Transform* c : o->transform()->children()) visit(c->sceneObject());
  };
  for (Canvas* c : canvases)
    if (c->isShownAndEnabled()) visit(c->sceneObject());
  // Open drop-down lists float above everything else.
  const auto& font = Font::Default();
  for (Dropdown* dd : openLists) {
    for (int i = 0; i < static_cast<int>(dd->options.size()); ++i) {
      Rect r = dd->optionScreenRect(i);
      AddRect(out, nullptr, r, {0, 0, 1, 1}, i == dd->value ? Color(0.85f, 0.9f, 1.0f) : Color::white());
      if (font && !font->empty()) {
        // Insets the text by 0.3 of the row height on each side: a row 200 by 40 leaves 176 for
        // text of size 20.
        Rect box{r.x + r.height * 0.3f, r.y, r.width - r.height * 0.6f, r.height};
        for (const GlyphQuad& g : font->Layout(dd->options[i].text, r.height * 0.5f, box, TextAnchor::MiddleLeft, false))
          AddRect(out, font->atlas(), g.screen, g.uv, Color(0.2f, 0.2f, 0.2f));
      }
    }
  }
}

}  // namespace cm
