// Autopilot: plays the game like a player, through the same injected pointer input.
//
// It taps the start button, ends the tutorial pause of level 0 with a tap, and before each gate
// projects the gate's hole edges (moved a margin inward) onto the swipe surface in front of the
// block and then to the screen through the main camera, and swipes along them, one edge at a
// time, in the order that keeps the hole's side the larger piece. After the last gate it waits
// for the result screen and taps continue. A cut that the cutter refuses (an error at the limit
// of float precision leaves the block as it was) is swiped again a hair further in.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/LevelDifficulty.h"
#include "platform/core/Engine.h"
#include "platform/math/math.h"

namespace cm {

class Autopilot {
 public:
  struct Options {
    float dt = 1.0f / 60.0f;       ///< fixed frame time
    float margin = 0.02f;          ///< how far inside each hole edge the cut runs (world units)
    float pastPlus = 8.0f;         ///< carving starts this far past the gate before (its plus is at 7)
    float cutBy = 1.5f;            ///< no more swipes once the wall is this near (world units)
    int attemptsPerLevel = 2;      ///< a failed level is restarted until this many attempts
    float levelTimeout = 240.0f;   ///< simulated seconds before a level is given up
    /// Soak runs: the chance, before each carving swipe, of a random swipe across the screen
    /// (it may spoil the shape, so walls get hit and levels restarted), and the chance of asking
    /// for the double-diamonds video on a result screen; and the chance of leaving a gate
    /// uncarved (a wall hit). Drawn from their own seeded source.
    float wildSwipeChance = 0;
    float uncarvedGateChance = 0;
    float doubleChance = 0;
    uint32_t seed = 1;
    /// Seconds the autopilot looks at the lesson pause, the collision panel and the result
    /// screen before tapping on, as a player reading them would (a watched window run); when
    /// set it also waits for the splash to go before tapping start.
    float readSeconds = 0;
    /// In the browser: after each frame the page runs (shows it, takes its events) before the
    /// next one. Only the autopilot's own call chain can pause so (web/asyncify-only.json).
    bool yieldToPage = false;
  };

  struct LevelResult {
    int level = 0;
    int gates = 0;
    int gatesPassed = 0;
    bool collided = false;  ///< touched a wall in any attempt
    bool completed = false;
    std::vector<float> scores;
    float finalScore = 0;
    int bonusDiamonds = 0;
    int crownsCollected = 0;
    int cuts = 0;            ///< swipes that changed the block
    int refusedCuts = 0;     ///< swipes the cutter refused, swiped again
    int attempts = 0;
    int wildSwipes = 0;      ///< random swipes made (wildSwipeChance)
    bool doubled = false;    ///< the double-diamonds video was watched
    int64_t frames = 0;
    std::vector<std::string> failures;  ///< what went wrong, in order
    LevelDifficulty::Level difficulty;  ///< the level line's measure (filled by the run, not the pilot)
  };

  Autopilot(Engine& engine, const GameScene::Handles& scene);
  Autopilot(Engine& engine, const GameScene::Handles& scene, Options options);

  /// Plays the level now prepared (the table's current level) to its result screen and taps
  /// continue; restarts it after a wall contact, up to attemptsPerLevel.
  LevelResult PlayLevel();
  /// Plays `count` levels in order from the one prepared now; stops early after a level not
  /// completed, or when the engine is asked to quit (interrupted() then tells so).
  std::vector<LevelResult> Play(int count);
  bool interrupted() const { return interrupted_; }

  int64_t frames() const { return frames_; }
  double simulatedSeconds() const { return frames_ * static_cast<double>(options_.dt); }

  /// Thrown out of Step once the engine has been asked to quit (the window closed).
  struct Interrupted {};

  // Building blocks, public for tests and tools.
  /// One frame of the engine.
  void Step();
  /// A press and, `holdFrames` later, a release at a screen point.
  void Tap(Vector2 screen, int holdFrames = 1);
  /// A swipe from `from` to `to` (screen pixels): press, move, release, one frame each.
  void Swipe(Vector2 from, Vector2 to);
  /// The riding block's silhouette in its parent's cross-section (x right, y up), convex.
  std::vector<Vector2> BlockSilhouette() const;
  /// The hole of gate `index` (path order) in the block parent's cross-section, or empty.
  std::vector<Vector2> HoleInBlockFrame(int index) const;
  /// Screen points of a swipe along the cross-section line a -> b.
  bool SwipePoints(Vector2 a, Vector2 b, Vector2& from, Vector2& to) const;
  /// The riding blocks: "Sliceable" objects that are not falling and not inside another one.
  static std::vector<SceneObject*> RidingBlocks();
  /// No dropped piece (which carries a "Sliceable" copy of the back object) is still around.
  static bool StraysGone();
  /// Straight-line distance from the block to the gate.
  float DistanceFromGate(int index) const;
  /// The collision panel is up.
  bool Collided() const;
  /// Steps until `condition` holds or `seconds` have passed; returns the condition.
  bool WaitFor(const std::function<bool()>& condition, float seconds);
  /// The level is built, its gates ordered, and the start button offered.
  bool LevelReady() const;
  /// Carves the block for gate `index`; returns the number of cuts made.
  int CarveFor(int index, LevelResult& result);

 private:
  Engine& engine_;
  GameScene::Handles scene_;
  Options options_;
  int64_t frames_ = 0;
  bool interrupted_ = false;
  std::mt19937 chance_;
  bool Chance(float p);
  /// Steps readSeconds of frames.
  void Linger();
};

}  // namespace cm
