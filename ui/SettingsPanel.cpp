#include "ui/SettingsPanel.h"

#include "game/Progress.h"
#include "platform/Log.h"
#include "platform/Text.h"

namespace cm {

void SettingsPanel::Open() {
  Refresh();
  if (confirm) confirm->SetActive(false);
  if (panel) panel->SetActive(true);
}

void SettingsPanel::Close() {
  if (confirm) confirm->SetActive(false);
  if (panel) panel->SetActive(false);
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
  if (confirm) confirm->SetActive(true);
}

void SettingsPanel::ConfirmReset() {
  Log::Info("settings: progress reset");
  Progress::ResetProgress();
  Close();
  if (afterReset) afterReset();
}

void SettingsPanel::CancelReset() {
  if (confirm) confirm->SetActive(false);
}

void SettingsPanel::Refresh() {
  if (soundLabel) soundLabel->text = Progress::sound ? "SOUND: ON" : "SOUND: OFF";
  if (vibrationLabel) vibrationLabel->text = Progress::vibration ? "VIBRATION: ON" : "VIBRATION: OFF";
}

}  // namespace cm
