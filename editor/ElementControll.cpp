/*
 * Fills and empties the cells of the level grid and shows the chosen cell in a preview.
 * AddActiveObject chooses a cell, and EditorBtn then puts the clicked palette entry into it as
 * element or gate, depending on the entry's tag. A cell's content is held in two child objects,
 * "ElementImg" and "DescText", copied from templates. The editor uses the same put and remove
 * methods for loading levels and for undo, so recording a change is left to the click handlers
 * here and not done in those methods.
 */
#include "editor/ElementControll.h"

#include "editor/EditorController.h"
#include "game/AddObjects.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

namespace cm {

SceneObject* ElementControll::Child(SceneObject* parent, const std::string& name) {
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
  // Removing first keeps at most one live child of this name in a cell.
  RemoveElement(cell);
  SceneObject* copy = SceneObject::CopyTemplate(elimg.get(), cell->transform());
  // The name is what Child searches for; under the template's own name the cell would count as
  // empty and be saved as "0".
  copy->name = "ElementImg";
  if (AddObjects* holder = copy->GetBehaviour<AddObjects>())
    if (holder->MyImg) holder->MyImg->sprite = std::move(sprite);
}

void ElementControll::PutGate(SceneObject* cell, const std::string& gateText) {
  RemoveGate(cell);
  SceneObject* copy = SceneObject::CopyTemplate(tTypeElement.get(), cell->transform());
  copy->name = "DescText";
  if (AddObjects* holder = copy->GetBehaviour<AddObjects>())
    if (holder->MyText) holder->MyText->text = gateText;
  // An element without a gate carries an empty gate text: nothing to show for it.
  if (Image* back = copy->GetBehaviour<Image>()) back->setEnabled(!gateText.empty());
}

void ElementControll::ClearPreview() {
  if (currentImage) {
    currentImage->sprite = nullptr;
    // Alpha 0 hides the preview image; whoever gives it a picture again must also set the colour
    // back to white.
    currentImage->color = Color(1, 1, 1, 0);
  }
  if (curType) curType->text = "";
}

void ElementControll::ShowCell(SceneObject* cell) {
  // Cleared first, so that a cell lacking an element or a gate does not keep the previous cell's.
  // A null cell just leaves the preview empty.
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
  sceneObject()->SetActive(true);
  activeElement = go;
  ShowCell(go);
}

void ElementControll::EditorBtn(SceneObject* go) {
  SceneObject* cell = activeElement.get();
  if (!cell || !go) {
    Log::Warning("palette: choose a cell on the grid first");
    return;
  }
  Image* entry = go->GetBehaviour<Image>();
  std::shared_ptr<Sprite> sprite = entry ? entry->sprite : nullptr;
  // Checked before anything is recorded, so an entry without a picture adds no undo step.
  if (!sprite) return;
  if (go->CompareTag("PathElements")) {
    // Recorded before the cell changes, and only inside the tag branches, so an entry with another
    // tag leaves the history alone.
    if (EditorController::editorcontroll) EditorController::editorcontroll->RecordCellChange();
    PutElement(cell, sprite);
    if (currentImage) {
      currentImage->sprite = sprite;
      currentImage->color = Color::white();
    }
  } else if (go->CompareTag("Portals")) {
    if (EditorController::editorcontroll) EditorController::editorcontroll->RecordCellChange();
    // The sprite's name becomes the gate text: a sprite named "5" on an element "7" is saved as
    // "7_5".
    PutGate(cell, sprite->name);
    if (curType) curType->text = sprite->name;
  }
}

void ElementControll::fClear() {
  SceneObject* cell = activeElement.get();
  if (!cell) return;
  // Clearing a cell that is already empty records nothing; a needless step would also throw away
  // the redo history.
  if ((Child(cell, "ElementImg") || Child(cell, "DescText")) && EditorController::editorcontroll)
    EditorController::editorcontroll->RecordCellChange();
  RemoveElement(cell);
  RemoveGate(cell);
  ClearPreview();
}

void ElementControll::fok() { sceneObject()->SetActive(false); }

}  // namespace cm
