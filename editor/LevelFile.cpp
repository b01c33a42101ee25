/*
 * Reads a text file and replaces it only after its old contents are stored as a backup. If reading
 * or backing up the old file fails, Save returns the reason before the file itself is written.
 */
#include "editor/LevelFile.h"

#include <filesystem>

#include "platform/core/Storage.h"

namespace cm {

LevelFile::Contents LevelFile::Read(const std::string& path) {
  Contents c;
  c.exists = Storage::Exists(path);
  // A missing file leaves both text and error empty, which tells it apart from an unreadable one.
  if (c.exists) c.text = Storage::ReadAllText(path, &c.error);
  return c;
}

std::optional<std::string> LevelFile::Save(const std::string& path, const std::string& text) {
  std::string error;
  if (Storage::Exists(path)) {
    std::optional<std::string> old = Storage::ReadAllText(path, &error);
    if (!old || !RotateBackups(path, *old, error))
      return "the previous file cannot be kept as " + std::filesystem::path(path).filename().string() + ".bak (" + error + ")";
  }
  if (!Storage::WriteAllTextAtomic(path, text, &error)) return error + "; the file is as it was";
  return std::nullopt;
}

std::string LevelFile::BackupName(const std::string& path, int k) {
  return path + ".bak" + (k > 1 ? std::to_string(k) : "");
}

bool LevelFile::RotateBackups(const std::string& path, const std::string& old, std::string& error) {
  // Oldest first, each step an atomic write: a save cut short leaves two equal copies, never a gap.
  for (int k = kBackups; k > 1; --k) {
    // With k at 5, .bak4 is copied over .bak5, dropping the oldest contents. Slots not filled yet
    // are passed over.
    if (!Storage::Exists(BackupName(path, k - 1))) continue;
    std::optional<std::string> text = Storage::ReadAllText(BackupName(path, k - 1), &error);
    if (!text || !Storage::WriteAllTextAtomic(BackupName(path, k), *text, &error)) return false;
  }
  // An existing .bak is already in .bak2 by now, so it can be overwritten.
  return Storage::WriteAllTextAtomic(BackupName(path, 1), old, &error);
}

}  // namespace cm
