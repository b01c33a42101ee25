// LevelFile: the editor's level table file on disk, read and saved without losing work.
//
// A save replaces the file atomically and first keeps its last five contents as "<file>.bak" (the
// newest), ".bak2" ... ".bak5", shifted oldest first, each step an atomic write: a save cut short
// leaves two equal copies, never a gap. Apart from the editor's panel, so the file's rules live in
// one place and the panel only says what happened.
#pragma once

#include <optional>
#include <string>

namespace cm {

class LevelFile {
 public:
  /// Saves keep this many earlier files: .bak, .bak2 ... .bak5.
  static constexpr int kBackups = 5;

  struct Contents {
    bool exists = false;
    std::optional<std::string> text;  ///< none when the file exists but cannot be read
    std::string error;                ///< why it cannot be read
  };
  static Contents Read(const std::string& path);
  /// Writes `text` as the file, the old contents kept as the newest backup. Nothing when it
  /// worked; otherwise what went wrong, to follow "not saved: ".
  static std::optional<std::string> Save(const std::string& path, const std::string& text);
  /// Backup `k` of the file, 1 the newest: path.bak, path.bak2 ...
  static std::string BackupName(const std::string& path, int k);

 private:
  /// Shifts .bak .. .bak4 to .bak2 .. .bak5 and writes `old` as .bak.
  static bool RotateBackups(const std::string& path, const std::string& old, std::string& error);
};

}  // namespace cm
