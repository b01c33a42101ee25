/*
 * Routes button 0 events to UI widgets by hit testing the canvases, and remembers the pressed and
 * the selected widget between frames in Refs, which read null once the widget is gone. Process
 * drives it: a press is offered to the selected widget first, then to the topmost handler, and a
 * release ends the press and may make a click. gPressTaken keeps the primary pointer consumed from
 * a taken press through its release frame.
 */
#include "platform/EventSystem.h"

#include <functional>

#include "platform/Canvas.h"
#include "platform/Graphic.h"
#include "platform/Input.h"
#include "platform/LayoutRect.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Selectable.h"

namespace cm {

namespace {
// Pre-order walk: later hits lie on top (siblings in order, children over their parent).
void Collect(SceneObject* obj, Vector2 p, const LayoutRect::Frame& parent, Graphic*& top) {
  // An inactive object prunes its whole subtree.
  if (!obj->activeInHierarchy()) return;
  LayoutRect* rt = obj->GetBehaviour<LayoutRect>();
  // Without a LayoutRect the parent's frame is passed on. Children are visited even when the point
  // misses f, so one that hangs outside its parent can still be hit.
  LayoutRect::Frame f = rt ? rt->ComputeFrameFrom(parent) : parent;
  if (rt && f.rect.Contains(p))
    for (Graphic* g : obj->GetBehaviours<Graphic>())
      if (g->isActiveAndEnabled() && g->raycastTarget) top = g;
  for (Transform* c : obj->transform()->children()) Collect(c->sceneObject(), p, f, top);
}

Selectable* HandlerFor(Graphic* g) {
  // Stops at the nearest enabled Selectable without asking whether it is interactable, so a
  // non-interactable widget still shields its ancestors from the press.
  for (const Transform* t = g ? g->sceneObject()->transform() : nullptr; t; t = t->parent())
    for (Selectable* s : t->sceneObject()->GetBehaviours<Selectable>())
      if (s->isActiveAndEnabled()) return s;
  return nullptr;
}

Ref<Selectable> gPressed;
Ref<Selectable> gSelected;
bool gPressTaken = false;

void Guarded(Selectable* s, const char* what, const std::function<void()>& f) { Scene::Call(s, what, f); }
}  // namespace

Selectable* EventSystem::currentSelected() { return gSelected.get(); }

Graphic* EventSystem::RaycastTopmost(Vector2 p) {
  Graphic* top = nullptr;
  for (Canvas* c : Canvas::all()) Collect(c->sceneObject(), p, LayoutRect::ScreenFrame(), top);
  return top;
}

bool EventSystem::IsPointerOverGameObject() {
  Vector3 m = Input::mousePosition();
  return RaycastTopmost({m.x, m.y}) != nullptr;
}

void EventSystem::SetSelected(Selectable* s) {
  Selectable* old = gSelected.get();
  if (old == s) return;
  // Stored before the callbacks, so a nested SetSelected from OnDeselect compares against the new
  // selection and returns early when it asks for the same one.
  gSelected = Ref<Selectable>(s);
  if (old) Guarded(old, "OnDeselect", [old] { old->OnDeselect(); });
  if (s) Guarded(s, "OnSelect", [s] { s->OnSelect(); });
}

void EventSystem::Reset() {
  // Only state is cleared here; the selected widget gets no OnDeselect.
  if (Selectable* p = gPressed.get()) p->pressed_ = false;
  gPressed.reset();
  gSelected.reset();
  gPressTaken = false;
}

void EventSystem::Process(Scene& /*scene*/) {
  // The layout is for the routing below: a frame without input and without a selected widget
  // skips it (the groups lay themselves out again in LateTick, before drawing).
  if (!Input::frameEvents().empty() || gSelected.get()) Canvas::ForceUpdateCanvases();
  for (const InputEvent& e : Input::frameEvents()) {
    if (e.button != 0) continue;
    if (e.type == InputEvent::Type::ButtonDown) {
      Vector2 p = e.position;
      gPressTaken = false;
      gPressed.reset();
      // Asked before hit testing because an open dropdown's rows lie outside the widget's own
      // rectangle.
      if (Selectable* sel = gSelected.get()) {
        bool took = false;
        Guarded(sel, "OnPressWhileSelected", [&] { took = sel->OnPressWhileSelected(p); });
        if (took) {
          gPressTaken = true;
          Input::ConsumePrimary();
          continue;
        }
      }
      Selectable* target = HandlerFor(RaycastTopmost(p));
      // gSelected is read again, since OnPressWhileSelected may have changed it. A press on the
      // selected widget keeps the selection; one elsewhere, empty space included, clears it.
      if (gSelected.get() && gSelected.get() != target) SetSelected(nullptr);
      if (target && target->IsInteractable()) {
        gPressed = Ref<Selectable>(target);
        target->pressed_ = true;
        gPressTaken = true;
        Input::ConsumePrimary();
        Guarded(target, "OnPointerDown", [&] { target->OnPointerDown(p); });
      }
    } else if (e.type == InputEvent::Type::ButtonUp) {
      Vector2 p = e.position;
      // Consumed before the flag is cleared, because the check after the loop no longer covers the
      // release frame.
      if (gPressTaken) Input::ConsumePrimary();
      gPressTaken = false;
      Selectable* s = gPressed.get();
      gPressed.reset();
      if (!s) continue;
      s->pressed_ = false;
      Guarded(s, "OnPointerUp", [&] { s->OnPointerUp(p); });
      // The hit test is repeated at the release point, so dragging off the widget and letting go
      // gives OnPointerUp but no click.
      if (s->IsInteractable() && HandlerFor(RaycastTopmost(p)) == s)
        Guarded(s, "OnPointerClick", [&] { s->OnPointerClick(p); });
    }
  }
  // A press held on a widget keeps the pointer away from game code for the whole gesture.
  if (gPressTaken) Input::ConsumePrimary();
  if (Selectable* sel = gSelected.get()) {
    if (!sel->isActiveAndEnabled()) SetSelected(nullptr);
    else Guarded(sel, "OnUpdateSelected", [sel] { sel->OnUpdateSelected(); });
  }
}

}  // namespace cm
