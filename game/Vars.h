// Vars: the statics shared by the whole app. The level and the diamonds are kept between launches
// by Progress, which reads them at the start and saves them as they change.
#pragma once

#include <string>

namespace cm {

class Vars {
 public:
  /// The level being played or edited; every write logs "<color=white>level </color>N".
  /// Reads convert to int; writes go through operator= (and ++/--/+=/-=), so it reads like a field.
  class LevelProperty {
   public:
    operator int() const { return _currentLevel; }
    int get() const { return _currentLevel; }
    LevelProperty& operator=(int v);
    LevelProperty& operator=(const LevelProperty& o) { return *this = o.get(); }
    LevelProperty& operator+=(int d) { return *this = _currentLevel + d; }
    LevelProperty& operator-=(int d) { return *this = _currentLevel - d; }
    LevelProperty& operator++() { return *this = _currentLevel + 1; }
    LevelProperty& operator--() { return *this = _currentLevel - 1; }
    int operator++(int) { int o = _currentLevel; *this = o + 1; return o; }
    int operator--(int) { int o = _currentLevel; *this = o - 1; return o; }
  };

  static inline LevelProperty currentLevel;
  /// Index of the last line of the level table.
  static inline int MaxLevel = 0;
  /// false: the built-in level table; true: the level table file.
  static inline bool customdata = false;
  /// Units per second a run gives the path follower.
  static inline float movementSpeed = 5;
  static inline int diamonds = 0;
  static inline std::string videoDoubleDiamonds = "DoubleDiamonds";
  static inline std::string videoSkipLevel = "SkipLevel";

  /// Back to the launch defaults (tests, a fresh app run in the same process).
  static void ResetToDefaults();

 private:
  static inline int _currentLevel = 0;
};

}  // namespace cm
