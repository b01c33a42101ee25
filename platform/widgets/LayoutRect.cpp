/*
 * Computes where UI rectangles land on the screen by walking up the transform chain. Each
 * rectangle's frame, its pixel rectangle plus pixels per unit, is derived from its parent's frame,
 * and the walk ends at a canvas or at the bare screen. Nothing is cached, so a change to an
 * anchor, offset or transform shows in the next query. PlaceAt runs the same sums backwards to
 * find the offsets for a wanted screen rectangle.
 */
#include "platform/widgets/LayoutRect.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/widgets/Canvas.h"

namespace cm {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
// A zero scale gives 0 rather than infinity or NaN, which would spread into the offsets.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
Vector2 Div(Vector2 a, Vector2 b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y)}; }
Vector2 Min(const Rect& r) { return {r.x, r.y}; }
Vector2 Size(const Rect& r) { return {r.width, r.height}; }
Rect MakeRect(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
}  // namespace

void LayoutRect::setSizeDelta(Vector2 s) {
  // Read before the offsets change, since it is derived from them. The pivot point stays put: at
  // position 0 with pivot 0.5, a width of 200 gives offsets -100 and 100.
  Vector2 a = anchoredPosition();
  offsetMin = a - Mul(s, pivot);
  offsetMax = offsetMin + s;
}

void LayoutRect::setAnchoredPosition(Vector2 p) {
  // Both offsets move by the same amount, so the size is kept.
  Vector2 d = p - anchoredPosition();
  offsetMin += d;
  offsetMax += d;
}

void LayoutRect::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  offsetMin = offsetMax = {0, 0};
}

// Ancestors without a LayoutRect are skipped, and their own position and scale do not count.
LayoutRect::Frame LayoutRect::ParentFrameOf(const Transform* t) {
  for (; t; t = t->parent())
    if (auto* rt = t->sceneObject()->GetBehaviour<LayoutRect>()) return rt->ComputeFrame();
  return ScreenFrame();
}

LayoutRect::Frame LayoutRect::ScreenFrame() {
  Vector2 s = Canvas::screenSize();
  return {{0, 0, s.x, s.y}, {1, 1}};
}

LayoutRect::Frame LayoutRect::ComputeFrame() const {
  const SceneObject* obj = sceneObject();
  // A canvas object does not look at its parents, even when it sits below another rectangle.
  if (obj && !obj->GetBehaviour<Canvas>()) return ComputeFrameFrom(ParentFrameOf(obj->transform()->parent()));
  return ComputeFrameFrom(ScreenFrame());
}

LayoutRect::Frame LayoutRect::ComputeFrameFrom(const Frame& f) const {
  const SceneObject* obj = sceneObject();
  if (obj) {
    if (auto* c = obj->GetBehaviour<Canvas>()) {
      Vector2 s = Canvas::screenSize();
      float k = c->scaleFactor();
      // A canvas ignores the frame passed in as well as its own anchors, offsets and transform.
      return {{0, 0, s.x, s.y}, {k, k}};
    }
  }
  Vector2 pmin = Min(f.rect), psize = Size(f.rect);
  Vector2 amin = pmin + Mul(anchorMin, psize);
  Vector2 amax = pmin + Mul(anchorMax, psize);
  Vector2 lp, ls{1, 1};
  if (obj) {
    Vector3 p = obj->transform()->localPosition(), s = obj->transform()->localScale();
    lp = {p.x, p.y};
    ls = {s.x, s.y};
  }
  // Offsets and local position are in parent units, so the parent's scale turns them into pixels.
  // With a parent from 0 to 800 at scale 2, anchors at 0.5 and offsets -50 and 50, the edges are
  // 300 and 500.
  Vector2 rmin = amin + Mul(offsetMin + lp, f.scale);
  Vector2 rmax = amax + Mul(offsetMax + lp, f.scale);
  Vector2 piv = rmin + Mul(pivot, rmax - rmin);
  // Scaling about the pivot leaves that point fixed: 300 to 500 with pivot 0.5 and local scale 0.5
  // becomes 350 to 450.
  Vector2 smin = piv + Mul(rmin - piv, ls);
  Vector2 smax = piv + Mul(rmax - piv, ls);
  return {MakeRect(smin, smax), Mul(f.scale, ls)};
}

Rect LayoutRect::rect() const {
  if (sceneObject() && sceneObject()->GetBehaviour<Canvas>()) {
    Frame f = ComputeFrame();
    Vector2 size = Div(Size(f.rect), f.scale);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }
  Frame f = ParentFrameOf(sceneObject() ? sceneObject()->transform()->parent() : nullptr);
  Vector2 parentUnits = Div(Size(f.rect), f.scale);
  // The local scale is left out, as this is the size in own units. A parent 800 pixels wide at
  // scale 2 has 400 units; anchors 0 to 1 and a sizeDelta of -20 give 380.
  Vector2 size = Mul(anchorMax - anchorMin, parentUnits) + sizeDelta();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect LayoutRect::screenRect() const { return ComputeFrame().rect; }

Vector2 LayoutRect::screenScale() const { return ComputeFrame().scale; }

void LayoutRect::moveCentreTo(Vector2 screen) {
  const Vector2 now = screenRect().center();
  LayoutRect* parent = parentRect();
  // Anchored positions are in the parent's units, so its scale applies and not this rectangle's: a
  // move of 30 pixels at scale 2 is 15 units.
  const Vector2 k = parent ? parent->screenScale() : Vector2(1, 1);
  setAnchoredPosition(anchoredPosition() + Vector2((screen.x - now.x) / k.x, (screen.y - now.y) / k.y));
}

std::array<Vector3, 4> LayoutRect::GetWorldCorners() const {
  Rect r = screenRect();
  return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
          Vector3(r.xMax(), r.yMin(), 0)};
}

LayoutRect* LayoutRect::parentRect() const {
  for (const Transform* t = sceneObject() ? sceneObject()->transform()->parent() : nullptr; t; t = t->parent())
    if (auto* rt = t->sceneObject()->GetBehaviour<LayoutRect>()) return rt;
  return nullptr;
}

Canvas* LayoutRect::canvas() const { return sceneObject() ? sceneObject()->GetBehaviourInParent<Canvas>() : nullptr; }

void LayoutRect::PlaceAt(const Rect& screen, const Frame& f) {
  const Transform* t = sceneObject()->transform();
  Vector2 lp{t->localPosition().x, t->localPosition().y};
  Vector2 ls{t->localScale().x, t->localScale().y};
  // Undo the own scale about the pivot, then the local position, then solve for the offsets.
  Vector2 size = Div(Size(screen), ls);
  // The own scale does not move the pivot point, so it can be read from the scaled rectangle.
  Vector2 piv = Min(screen) + Mul(pivot, Size(screen));
  Vector2 rmin = piv - Mul(pivot, size);
  Vector2 rmax = rmin + size;
  Vector2 pmin = Min(f.rect), psize = Size(f.rect);
  Vector2 amin = pmin + Mul(anchorMin, psize);
  Vector2 amax = pmin + Mul(anchorMax, psize);
  // Reverses the offset step of ComputeFrameFrom: an edge at 300 with its anchor at 400 and scale
  // 2 gives -50, less the local position.
  offsetMin = Div(rmin - amin, f.scale) - lp;
  offsetMax = Div(rmax - amax, f.scale) - lp;
}

void LayoutRect::SetParent(LayoutRect* parent, bool worldPositionStays) {
  // Must be taken before the transform moves, because the result depends on the parent chain.
  Rect before = screenRect();
  sceneObject()->transform()->SetParent(parent ? parent->sceneObject()->transform() : nullptr, false);
  // Uses the new parent's frame. Otherwise the offsets stay as they are and the rectangle lands
  // wherever they put it there.
  if (worldPositionStays) PlaceAt(before, ParentFrameOf(sceneObject()->transform()->parent()));
}

LayoutRect* LayoutRect::Of(SceneObject* obj) {
  if (!obj) return nullptr;
  if (auto* rt = obj->GetBehaviour<LayoutRect>()) return rt;
  return obj->AddBehaviour<LayoutRect>();
}

LayoutRect* LayoutRect::Create(const std::string& name, LayoutRect* parent) {
  SceneObject* o = SceneObject::Create(name, parent ? parent->sceneObject()->transform() : nullptr);
  return o->AddBehaviour<LayoutRect>();
}

// For position and size the other axis is read back and passed on unchanged. A pivot is written
// alone: the offsets stay, so the reported anchoredPosition shifts.
bool LayoutRect::SetAnimatedFloat(const std::string& field, float v) {
  if (field == "anchoredPosition.x") setAnchoredPosition({v, anchoredPosition().y});
  else if (field == "anchoredPosition.y") setAnchoredPosition({anchoredPosition().x, v});
  else if (field == "sizeDelta.x") setSizeDelta({v, sizeDelta().y});
  else if (field == "sizeDelta.y") setSizeDelta({sizeDelta().x, v});
  else if (field == "pivot.x") pivot.x = v;
  else if (field == "pivot.y") pivot.y = v;
  else return false;
  return true;
}

bool LayoutRect::GetAnimatedFloat(const std::string& field, float& v) const {
  if (field == "anchoredPosition.x") v = anchoredPosition().x;
  else if (field == "anchoredPosition.y") v = anchoredPosition().y;
  else if (field == "sizeDelta.x") v = sizeDelta().x;
  else if (field == "sizeDelta.y") v = sizeDelta().y;
  else if (field == "pivot.x") v = pivot.x;
  else if (field == "pivot.y") v = pivot.y;
  else return false;
  return true;
}

}  // namespace cm
