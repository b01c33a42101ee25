/*
 * Turns the frame's pointer events into press, release, click, selection and hover calls on
 * widgets. Process lays the canvases out, handles the events in order, then updates hover and the
 * selected widget. A point becomes a widget in two steps: RaycastTopmost finds the graphic,
 * HandlerFor climbs from it to a Pressable. The pressed, selected and hovered widgets are
 * file-wide state that lasts between frames, so a press and its release may arrive in different
 * frames.
 */
#include "platform/widgets/WidgetInput.h"

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderList.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasDraws.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Pressable.h"

namespace cm {

namespace {
// Pre-order walk: later hits lie on top (siblings in order, children over their parent).
void Collect(SceneObject* obj, Vector2 p, const LayoutRect::Frame& parent, Graphic*& top) {
  if (!obj->isShownInTree()) return;
  LayoutRect* rt = obj->GetBehaviour<LayoutRect>();
  // An object without a LayoutRect hands its parent's frame on unchanged. Children are visited
  // even when p lies outside this rectangle, so a child that sticks out of its parent can still be
  // hit.
  LayoutRect::Frame f = rt ? rt->ComputeFrameFrom(parent) : parent;
  if (rt && f.rect.Contains(p))
    for (Graphic* g : obj->GetBehaviours<Graphic>())
      if (g->isShownAndEnabled() && g->raycastTarget) top = g;
  for (Transform* c : obj->transform()->children()) Collect(c->sceneObject(), p, f, top);
}

// Disabled Pressables are passed over and the climb goes on, but one that is merely not
// interactable is returned. Callers test IsInteractable() themselves, so such a widget stops the
// press instead of letting an ancestor have it.
Pressable* HandlerFor(Graphic* g) {
  for (const Transform* t = g ? g->sceneObject()->transform() : nullptr; t; t = t->parent())
    for (Pressable* s : t->sceneObject()->GetBehaviours<Pressable>())
      if (s->isShownAndEnabled()) return s;
  return nullptr;
}

Ref<Pressable> gPressed;
Ref<Pressable> gSelected;
Ref<Pressable> gHovered;
// Separate from gPressed because a selected widget can take a press without becoming the pressed
// one; the gesture must still be kept from game code.
bool gPressTaken = false;

void Guarded(Pressable* s, const char* what, const std::function<void()>& f) { Scene::Call(s, what, f); }

bool PointerEvent(const InputEvent& e) {
  return e.type == InputEvent::Type::PointerMove || e.type == InputEvent::Type::PointerLeave ||
         e.type == InputEvent::Type::ButtonDown ||
         e.type == InputEvent::Type::ButtonUp;
}
}  // namespace

Pressable* WidgetInput::currentSelected() { return gSelected.get(); }

Pressable* WidgetInput::hovered() { return gHovered.get(); }

void WidgetInput::UpdateHover() {
  // Looked up again only when the pointer did something: a mouse resting still costs nothing.
  bool moved = false;
  for (const InputEvent& e : Input::frameEvents()) moved = moved || PointerEvent(e);
  Pressable* h = gHovered.get();
  if (moved) {
    h = nullptr;
    if (Input::pointerIsMouse()) {
      Vector3 m = Input::pointerPosition();
      h = HandlerFor(RaycastTopmost({m.x, m.y}));
      // While a press is held, only the widget it started on shows the pointer.
      if (gPressed.get() && gPressed.get() != h) h = nullptr;
    }
  }
  // Tested even in frames without pointer events, so a widget that is switched off under a resting
  // mouse loses its hover.
  if (h && !h->IsInteractable()) h = nullptr;
  if (h != gHovered.get()) SetHovered(h);
}

void WidgetInput::SetHovered(Pressable* s) {
  if (Pressable* old = gHovered.get()) old->hovered_ = false;
  gHovered = Ref<Pressable>(s);
  if (s) s->hovered_ = true;
}

Graphic* WidgetInput::RaycastTopmost(Vector2 p) {
  Graphic* top = nullptr;
  for (Canvas* c : Canvas::all()) Collect(c->sceneObject(), p, LayoutRect::ScreenFrame(), top);
  return top;
}

bool WidgetInput::PointerOverWidget() {
  Vector3 m = Input::pointerPosition();
  return RaycastTopmost({m.x, m.y}) != nullptr;
}

void WidgetInput::SetSelected(Pressable* s) {
  Pressable* old = gSelected.get();
  if (old == s) return;
  // The new selection is stored before either callback runs, so code in OnDeselect that asks
  // currentSelected() already sees the new widget.
  gSelected = Ref<Pressable>(s);
  if (old) Guarded(old, "OnDeselect", [old] { old->OnDeselect(); });
  if (s) Guarded(s, "OnSelect", [s] { s->OnSelect(); });
}

void WidgetInput::Reset() {
  if (Pressable* p = gPressed.get()) p->pressed_ = false;
  SetHovered(nullptr);
  gPressed.reset();
  gSelected.reset();
  gPressTaken = false;
}

void WidgetInput::Install() {
  Engine::widgetPass = &WidgetInput::Process;
  RenderList::canvasBuilder = &CanvasDraws::Build;
}

void WidgetInput::Process(Scene& /*scene*/) {
  // The layout is for the routing below: a frame without input and without a selected widget
  // skips it (the groups lay themselves out again in LateTick, before drawing).
  if (!Input::frameEvents().empty() || gSelected.get()) Canvas::ForceUpdateCanvases();
  for (const InputEvent& e : Input::frameEvents()) {
    if (e.button != 0) continue;
    if (e.type == InputEvent::Type::ButtonDown) {
      Vector2 p = e.position;
      gPressTaken = false;
      gPressed.reset();
      // The selected widget is offered the press first, wherever it falls. If it takes it, there
      // is no raycast and gPressed stays empty, so the release produces no click.
      if (Pressable* sel = gSelected.get()) {
        bool took = false;
        Guarded(sel, "OnPressWhileSelected", [&] { took = sel->OnPressWhileSelected(p); });
        if (took) {
          gPressTaken = true;
          Input::ConsumePrimary();
          continue;
        }
      }
      Pressable* target = HandlerFor(RaycastTopmost(p));
      // A press anywhere else, including on nothing at all, ends the selection. This happens
      // before OnPointerDown, so the target may select itself there.
      if (gSelected.get() && gSelected.get() != target) SetSelected(nullptr);
      if (target && target->IsInteractable()) {
        gPressed = Ref<Pressable>(target);
        target->pressed_ = true;
        gPressTaken = true;
        Input::ConsumePrimary();
        Guarded(target, "OnPointerDown", [&] { target->OnPointerDown(p); });
      }
    } else if (e.type == InputEvent::Type::ButtonUp) {
      Vector2 p = e.position;
      // The release frame is consumed before the flag is cleared; the check after the loop would
      // no longer see it.
      if (gPressTaken) Input::ConsumePrimary();
      gPressTaken = false;
      Pressable* s = gPressed.get();
      gPressed.reset();
      if (!s) continue;
      s->pressed_ = false;
      Guarded(s, "OnPointerUp", [&] { s->OnPointerUp(p); });
      // Raycast again at the release point, after OnPointerUp has run: a widget that this call
      // disabled, hid or covered gets no click.
      if (s->IsInteractable() && HandlerFor(RaycastTopmost(p)) == s)
        Guarded(s, "OnPointerClick", [&] { s->OnPointerClick(p); });
    }
  }
  // A press held on a widget keeps the pointer away from game code for the whole gesture.
  if (gPressTaken) Input::ConsumePrimary();
  // Runs after the events so that hover is judged against the press state they leave behind.
  UpdateHover();
  if (Pressable* sel = gSelected.get()) {
    if (!sel->isShownAndEnabled()) SetSelected(nullptr);
    else Guarded(sel, "OnUpdateSelected", [sel] { sel->OnUpdateSelected(); });
  }
}

}  // namespace cm
