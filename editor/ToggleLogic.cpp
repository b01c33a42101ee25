/*
 * Passes the toggle's state on as the level table source, at once or after the editor's question
 * is answered.
 */
#include "editor/ToggleLogic.h"

#include "editor/EditorController.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "platform/core/Log.h"
#include "platform/widgets/Toggle.h"

namespace cm {

void ToggleLogic::UseCustomData() {
  Toggle* toggle = GetBehaviour<Toggle>();
  const bool on = toggle && toggle->isOn;
  EditorController* editor = EditorController::editorcontroll;
  // A hidden editor does not hold the switch back, even with unsaved changes. While the question
  // is open the toggle shows its earlier state again.
  if (editor && editor->unsavedChanges() && editor->sceneObject()->isShownInTree()) {
    // The switch rebuilds the grid from the other table: it waits for the designer's answer.
    if (toggle) toggle->SetIsOnWithoutNotify(!on);
    // The toggle may be gone when the answer comes, so the callback holds a Ref and tests it.
    Ref<Toggle> ref(toggle);
    editor->AskBeforeLeaving("before switching the level table", [ref, on] {
      if (ref) ref->SetIsOnWithoutNotify(on);
      Apply(on);
    });
    return;
  }
  Apply(on);
}

void ToggleLogic::Apply(bool on) {
  // Set before ReadData, so that the table is reread from the new source.
  Vars::customdata = on;
  Log::Info(std::string("level table source: ") + (Vars::customdata ? "the level table file" : "the built-in table"));
  GameController::gc->ReadData();
}

}  // namespace cm
