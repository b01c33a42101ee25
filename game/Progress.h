// Progress: what a player keeps between launches. The level reached and the diamonds (held in
// Vars while the game runs), each level's best result, the block skins owned and worn, the
// settings and the count toward the next gift, in one small versioned JSON file in the data
// folder ("progress.json").
//
// Every change that matters (a level's end, a purchase, a setting, a gift) is saved at once
// through the atomic replace of Storage, so the file is never half-written. A file that cannot be
// read is moved aside to "<file>.bad", one error line says what was wrong, and the game starts
// fresh. With no file set (--fresh, the tests) nothing is read or written.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cm {

class Progress {
 public:
  /// A level's result, ordered: a better one replaces a worse one.
  enum class Result { None, Skipped, Finished, Perfect };

  static constexpr int kVersion = 1;
  static constexpr const char* kFileName = "progress.json";
  static constexpr const char* kDefaultSkin = "classic";
  /// Levels left forward (finished or skipped) between two gifts.
  static constexpr int kLevelsPerGift = 4;
  static constexpr int kGiftDiamonds = 100;

  /// The file changes are saved to; empty: nothing is stored.
  static inline std::string file;
  static inline std::map<int, Result> best;
  static inline std::vector<std::string> ownedSkins{kDefaultSkin};
  static inline std::string chosenSkin = kDefaultSkin;
  static inline bool sound = true;
  static inline bool vibration = true;
  /// Levels still to leave before the next gift; 0: a gift waits on the level map.
  static inline int giftIn = kLevelsPerGift;

  /// Everything back to a first launch, with no file (tests, a new game in one process).
  static void ResetToDefaults();
  /// Takes `path` as the file and reads it into the game: a missing file is a first launch; a
  /// file that cannot be read is moved aside as ".bad" with an error line, and the game starts
  /// fresh. Returns whether a saved progress was read.
  static bool Load(const std::string& path);
  /// Writes the progress to the file (nothing without one). False, with an error line, when it
  /// cannot be written; the previous file then stays whole.
  static bool Save();

  /// The progress as the file holds it, and back. FromText changes nothing when the text is not
  /// a progress file of this version; `error` then says what is wrong in it.
  static std::string ToText();
  static bool FromText(const std::string& text, std::string& error);

  /// Keeps `r` as the level's result when it is better than the one kept.
  static void Record(int level, Result r);
  static Result BestAt(int level);
  /// One level left forward: counts toward the next gift.
  static void LevelLeft();
  /// The waiting gift's diamonds, or 0 when none waits; the count starts again.
  static int OpenGift();

  static bool Owns(const std::string& skin);
  /// Forgets the levels, diamonds, results and skins; keeps the settings. Saved at once.
  static void ResetProgress();

  static const char* Name(Result r);
  static std::optional<Result> ResultNamed(const std::string& name);
};

}  // namespace cm
