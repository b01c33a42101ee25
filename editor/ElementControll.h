// ElementControll: the palette. A cell click opens it on that cell and shows what the cell holds;
// a palette entry puts a path element ("PathElements": the entry's sprite name is the element
// code) or a gate ("Portals": the sprite name is the gate text) on the cell; clear empties the
// cell and close hides the palette. Every change is recorded for the editor's undo first.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace cm {

class Text;
class Image;
class Sprite;

class ElementControll : public BehaviourT<ElementControll> {
 public:
  Ref<SceneObject> activeElement;  ///< the cell being edited; none until the first cell click
  Ref<SceneObject> elimg;          ///< template: a cell's "ElementImg" child
  Ref<SceneObject> tTypeElement;   ///< template: a cell's "DescText" child
  Ref<Text> curType;               ///< the active cell's gate text
  Ref<Image> currentImage;         ///< preview of the active cell's element

  void AddActiveObject(SceneObject* go);
  /// Lays the palette along the top or the bottom edge, wherever it leaves `cell` in sight.
  void PlaceClearOf(SceneObject* cell);
  void EditorBtn(SceneObject* go);
  void fClear();
  void fok();

  // Cell content, shared with the editor (showing a level, undo and redo).
  /// Replaces the cell's "ElementImg" child by a copy of elimg showing `sprite`.
  void PutElement(SceneObject* cell, std::shared_ptr<Sprite> sprite);
  /// Replaces the cell's "DescText" child by a copy of tTypeElement holding `gateText`.
  void PutGate(SceneObject* cell, const std::string& gateText);
  static void RemoveElement(SceneObject* cell);
  static void RemoveGate(SceneObject* cell);

  /// Shows `cell`'s element and gate in the preview and the label (nothing: transparent, "").
  void ShowCell(SceneObject* cell);
  /// Empties the preview and the label.
  void ClearPreview();
  /// The direct child named `name` that is not being destroyed, or null.
  static SceneObject* Child(SceneObject* parent, const std::string& name);
};

}  // namespace cm
