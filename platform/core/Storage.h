// Storage: the persistent data folder and whole-file reads and writes.
//
// The data folder is $CARVEMOOR_DATA_DIR, else the --data-dir flag (SetDataPath), else
// $XDG_DATA_HOME/carvemoor, else ~/.local/share/carvemoor. It is created on first use.
// Text replacement is atomic: a temporary file beside the target (name + ".tmp" + pid) is
// written, flushed and renamed, and the folder flushed after the rename, so a crash, a power cut
// or a full disk never leaves a half-written or lost file. Every error names the path and the
// reason (the system's errno text).
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cm {

class Storage {
 public:
  static const std::string& persistentDataPath();
  static void SetDataPath(const std::string& dir) { dataPath_ = dir; }
  static void ResetDataPath() { dataPath_.clear(); }

  /// The reason the data folder could not be created, or "" when it exists.
  static const std::string& dataPathError() { return dataPathError_; }

  /// The whole file, or nothing with `error` naming the file and the reason. A directory, a
  /// device or anything else that is not a regular file is refused.
  static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr);
  /// Something is at `path`: a file, or a directory or device in its place.
  static bool Exists(const std::string& path);
  /// Replaces the file's content atomically; false with `error` set on failure (the old file stays).
  static bool WriteAllText(const std::string& path, const std::string& text, std::string* error = nullptr);
  /// The same atomic replacement, said outright for callers whose data must survive a crash
  /// mid-save: temporary file, write, flush and fsync, rename over the target. A caller that
  /// wants the previous content kept (a ".bak") copies it first.
  static bool WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error = nullptr);
  /// The steps of an atomic replacement, for failure injection in tests.
  enum class WriteStep { Open, Write, Flush, Rename, FlushFolder };
  /// Test seam: when set and it returns true for a step, that step fails as if the system had
  /// refused it with `injectedErrno` (the temporary file is removed and the target is left as it was).
  static inline std::function<bool(WriteStep)> failStep;
  static inline int injectedErrno = EIO;
  static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
  static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path, std::string* error = nullptr);
  /// The files the game writes in its data folder: a killed write leaves "<name>.tmp<pid>" of
  /// one of these. A new file the game writes there gets its line here.
  static constexpr const char* kOwnFiles[] = {
      "LevelData.txt",
      "LevelData.txt.bak",  // the editor's backups, newest first
      "LevelData.txt.bak2",
      "LevelData.txt.bak3",
      "LevelData.txt.bak4",
      "LevelData.txt.bak5",
      "progress.json",  // the player's progress
  };
  /// Removes from `folder` the temporary files "<name>.tmp<pid>" of the given names (the data
  /// folder's kOwnFiles when none are given) whose process is gone, one log line each; a running
  /// process's file is left alone. Returns how many were removed. Called at start, before any write.
  static int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& names = {});
  /// Joins a folder and a file name.
  static std::string Combine(const std::string& dir, const std::string& file);

 private:
  static bool WriteAtomic(const std::string& path, const char* data, size_t size, std::string* error);
  static inline std::string dataPath_;
  static inline std::string dataPathError_;
};

}  // namespace cm
