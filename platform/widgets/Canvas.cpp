/*
 * Keeps a registry of enabled canvases and works out how canvas units map to pixels. OnEnable and
 * OnDisable maintain the registry, and all() filters and sorts it into back-to-front order for
 * drawing and layout. Entries are Refs, so a destroyed canvas reads as null and is pruned.
 */
#include "platform/widgets/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/RowLayout.h"
#include "platform/widgets/WidgetInput.h"

namespace cm {

Canvas::Canvas() { WidgetInput::Install(); }

namespace {
std::vector<Ref<Canvas>>& Registry() {
  static std::vector<Ref<Canvas>> r;
  return r;
}
}  // namespace

Vector2 Canvas::screenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
  Vector2 s = screenSize();
  // A zero size would break the ratios and logarithms below, so the scale falls back to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.x <= 0 || s.y <= 0) return 1.0f;
  if (fitReference) return std::min(s.x / referenceResolution.x, s.y / referenceResolution.y);
  float lw = std::log2(s.x / referenceResolution.x);
  float lh = std::log2(s.y / referenceResolution.y);
  float m = Scalar::Clamp01(matchWidthOrHeight);
  // On a 2160 x 1920 screen with the default reference, lw is 1 and lh is 0; a match of 0.5 gives
  // 2^0.5, about 1.41, where fitReference would give 1.
  return std::exp2(lw + (lh - lw) * m);
}

LayoutRect* Canvas::rectTransform() const { return GetBehaviour<LayoutRect>(); }

void Canvas::OnEnable() {
  auto& r = Registry();
  // Enabling twice must not list the canvas twice, or it would be drawn twice.
  for (auto& c : r)
    if (c.get() == this) return;
  r.push_back(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; }),
          r.end());
}

std::vector<Canvas*> Canvas::all() {
  auto& r = Registry();
  // Pruned first, because the loop below dereferences each entry.
  r.erase(std::remove_if(r.begin(), r.end(), [](const Ref<Canvas>& c) { return !c; }), r.end());
  std::vector<Canvas*> out;
  // With no engine running, canvases of every scene are accepted.
  Scene* live = Engine::hasCurrent() ? &Engine::current().scene() : nullptr;
  for (auto& c : r) {
    Canvas* p = c.get();
    if (p->isShownAndEnabled() && (!live || p->sceneObject()->scene() == live)) out.push_back(p);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Equal sorting orders fall back to creation order, so the later canvas lies on top.
    return a->sceneObject()->creationIndex() < b->sceneObject()->creationIndex();
  });
  return out;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : all())
    for (RowLayout* g : c->sceneObject()->GetBehavioursInChildren<RowLayout>())
      if (g->isShownAndEnabled()) g->SetLayout();
}

Canvas* Canvas::Create(const std::string& name) {
  SceneObject* o = SceneObject::Create(name);
  o->AddBehaviour<LayoutRect>()->Stretch();
  return o->AddBehaviour<Canvas>();
}

}  // namespace cm
