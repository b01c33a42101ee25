/*
 * Flips the stored options and runs the two-step progress reset. A toggle changes Progress, saves
 * it and calls Refresh, so the labels are rewritten from the stored values.
 */
#include "ui/SettingsPanel.h"

#include "game/Progress.h"
#include "platform/core/Log.h"
#include "platform/widgets/Text.h"

namespace cm {

void SettingsPanel::Open() {
  Refresh();
  // Hidden on opening as well as on closing, so an unanswered question never greets the player.
  if (confirm) confirm->SetShown(false);
  if (panel) panel->SetShown(true);
}

void SettingsPanel::Close() {
  if (confirm) confirm->SetShown(false);
  if (panel) panel->SetShown(false);
}

void SettingsPanel::ToggleSound() {
  Progress::sound = !Progress::sound;
  Progress::Save();
  Refresh();
}

void SettingsPanel::ToggleVibration() {
  Progress::vibration = !Progress::vibration;
  Progress::Save();
  Refresh();
}

void SettingsPanel::AskReset() {
  if (confirm) confirm->SetShown(true);
}

void SettingsPanel::ConfirmReset() {
  Log::Info("settings: progress reset");
  Progress::ResetProgress();
  // Closes first, so afterReset runs with the panel and the question already hidden.
  Close();
  if (afterReset) afterReset();
}

void SettingsPanel::CancelReset() {
  if (confirm) confirm->SetShown(false);
}

void SettingsPanel::Refresh() {
  if (soundLabel) soundLabel->text = Progress::sound ? "SOUND: ON" : "SOUND: OFF";
  if (vibrationLabel) vibrationLabel->text = Progress::vibration ? "VIBRATION: ON" : "VIBRATION: OFF";
}

}  // namespace cm
