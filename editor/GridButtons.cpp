/*
 * Drops a click silently when this object has no editor or the editor has no palette.
 */
#include "editor/GridButtons.h"

#include "editor/EditorController.h"
#include "editor/ElementControll.h"

namespace cm {

void GridButtons::EditorBtn(SceneObject* go) {
  EditorController* editor = GetBehaviour<EditorController>();
  if (editor && editor->ec) editor->ec->AddActiveObject(go);
}

}  // namespace cm
