/*
 * A cell's content lives in two named children, "ElementImg" for the piece and "DescText" for the
 * gate, and this code adds, replaces, removes and previews them. AddActiveObject picks the cell,
 * and EditorBtn and fClear then act on that one. Both ask the editor to record the change before
 * they touch the children, so the earlier content is still there to be recorded. The Put and
 * Remove methods record nothing themselves, which lets level loading and undo use them as well.
 */
#include "editor/ElementControll.h"

#include "editor/EditorController.h"
#include "game/AddObjects.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"

namespace cm {

SceneObject* ElementControll::Child(SceneObject* parent, const std::string& name) {
  // A null parent gives null, so RemoveElement, RemoveGate and ShowCell take a null cell without a
  // check of their own.
  if (!parent) return nullptr;
  // Destroying is deferred to the end of the frame: a replaced child is still there until then.
  for (Transform* t : parent->transform()->children())
    if (t->sceneObject()->name == name && !t->sceneObject()->destroyPending()) return t->sceneObject();
  return nullptr;
}

void ElementControll::RemoveElement(SceneObject* cell) {
  if (SceneObject* c = Child(cell, "ElementImg")) SceneObject::Destroy(c);
}

void ElementControll::RemoveGate(SceneObject* cell) {
  if (SceneObject* c = Child(cell, "DescText")) SceneObject::Destroy(c);
}

void ElementControll::PutElement(SceneObject* cell, std::shared_ptr<Sprite> sprite) {
  // The old child goes first: with two live children of the same name, Child would return
  // whichever comes first in the list.
  RemoveElement(cell);
  SceneObject* copy = SceneObject::CopyTemplate(elimg.get(), cell->transform());
  // Later lookups go by this name, so it is set here whatever name the copy arrives with.
  copy->name = "ElementImg";
  if (AddObjects* holder = copy->GetBehaviour<AddObjects>())
    if (holder->MyImg) holder->MyImg->sprite = std::move(sprite);
}

void ElementControll::PutGate(SceneObject* cell, const std::string& gateText) {
  RemoveGate(cell);
  SceneObject* copy = SceneObject::CopyTemplate(tTypeElement.get(), cell->transform());
  copy->name = "DescText";
  AddObjects* holder = copy->GetBehaviour<AddObjects>();
  // A copy without a holder still stays on the cell; code that reads the cell back tests for the
  // holder again.
  if (!holder) return;
  // The gate's hole picture where there is one; its text where there is none. An element
  // without a gate carries an empty gate text: nothing to show for it.
  std::shared_ptr<Texture> picture = gateText.empty() ? nullptr : Resources::LoadTexture("Editor/Gate/" + gateText);
  if (Image* img = holder->MyImg.get()) {
    img->sprite = picture ? Sprite::Create(picture) : nullptr;
    img->setEnabled(picture != nullptr);
  }
  // The text is stored even while a picture stands in for it, because ShowCell and the grid's
  // level line read the gate back from here.
  if (Text* text = holder->MyText.get()) {
    text->text = gateText;
    // The text's parent object is what gets shown or hidden. With an empty gate text both the
    // picture and this strip stay hidden.
    if (SceneObject* strip = text->transform()->parent() ? text->transform()->parent()->sceneObject() : nullptr)
      strip->SetShown(!picture && !gateText.empty());
  }
}

void ElementControll::ClearPreview() {
  if (currentImage) {
    currentImage->sprite = nullptr;
    // Alpha 0 hides the preview; ShowCell and EditorBtn set the colour back to white whenever they
    // give it a sprite.
    currentImage->color = Color(1, 1, 1, 0);
  }
  if (curType) curType->text = "";
}

void ElementControll::ShowCell(SceneObject* cell) {
  // Cleared first, because the lookups below write only what they find: an empty cell would
  // otherwise keep showing the previous cell's content.
  ClearPreview();
  if (SceneObject* desc = Child(cell, "DescText"))
    if (AddObjects* holder = desc->GetBehaviour<AddObjects>(); holder && holder->MyText && curType)
      curType->text = holder->MyText->text;
  if (SceneObject* img = Child(cell, "ElementImg"))
    if (AddObjects* holder = img->GetBehaviour<AddObjects>(); holder && holder->MyImg && currentImage) {
      currentImage->sprite = holder->MyImg->sprite;
      currentImage->color = Color::white();
    }
}

void ElementControll::AddActiveObject(SceneObject* go) {
  sceneObject()->SetShown(true);
  activeElement = go;
  PlaceClearOf(go);
  ShowCell(go);
}

void ElementControll::PlaceClearOf(SceneObject* cell) {
  LayoutRect* pal = LayoutRect::Of(sceneObject());
  LayoutRect* at = cell ? LayoutRect::Of(cell) : nullptr;
  if (!pal || !at) return;
  // Along the top edge, where it hides the fewest cells of a path that starts at the bottom;
  // along the bottom edge when the cell lies under it.
  const float height = pal->offsetMax.y - pal->offsetMin.y;
  // Both vertical anchors sit on the same edge, here and in the bottom layout, so the difference
  // of the offsets is the height and survives repeated calls. A height of 300 gives offsets from
  // -300 to 0 here and from 0 to 300 at the bottom.
  pal->SetAnchors({0, 1}, {1, 1});
  pal->offsetMin = {0, -height};
  pal->offsetMax = {0, 0};
  // Read after the move to the top, so the test below judges the palette where it would stay.
  // Edges that merely touch do not count as overlap.
  const Rect p = pal->screenRect(), c = at->screenRect();
  if (p.xMin() < c.xMax() && c.xMin() < p.xMax() && p.yMin() < c.yMax() && c.yMin() < p.yMax()) {
    pal->SetAnchors({0, 0}, {1, 0});
    pal->offsetMin = {0, 0};
    pal->offsetMax = {0, height};
  }
}

void ElementControll::EditorBtn(SceneObject* go) {
  SceneObject* cell = activeElement.get();
  if (!cell || !go) {
    Log::Warning("palette: choose a cell on the grid first");
    return;
  }
  Image* entry = go->GetBehaviour<Image>();
  std::shared_ptr<Sprite> sprite = entry ? entry->sprite : nullptr;
  // Leaving before RecordCellChange keeps an entry without a sprite from recording a change that
  // never happens.
  if (!sprite) return;
  if (go->HasTag("PathElements")) {
    if (EditorController::editorcontroll) EditorController::editorcontroll->RecordCellChange();
    PutElement(cell, sprite);
    if (currentImage) {
      currentImage->sprite = sprite;
      currentImage->color = Color::white();
    }
  } else if (go->HasTag("Portals")) {
    if (EditorController::editorcontroll) EditorController::editorcontroll->RecordCellChange();
    PutGate(cell, sprite->name);
    if (curType) curType->text = sprite->name;
  }
}

void ElementControll::fClear() {
  SceneObject* cell = activeElement.get();
  if (!cell) return;
  // A cell that holds neither child is not recorded, as clearing it changes nothing.
  if ((Child(cell, "ElementImg") || Child(cell, "DescText")) && EditorController::editorcontroll)
    EditorController::editorcontroll->RecordCellChange();
  RemoveElement(cell);
  RemoveGate(cell);
  ClearPreview();
}

// The active cell stays set while the palette is hidden.
void ElementControll::fok() { sceneObject()->SetShown(false); }

}  // namespace cm
