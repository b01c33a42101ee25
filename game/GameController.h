// GameController: the one game controller, reached through GameController::gc. It keeps the
// shared statics, the scene's references and the level's scene objects (main object, back object,
// lane, gate carriers and copies, level elements), and offers every operation of game control.
//
// The work is done by plain classes behind it, one per concern, so each stays small enough to
// read at once: LevelBuild (level table and level build), LevelRun (a run from preparation to its
// end), MainObjectAndLane (the block, its lane and drop copy), GatesAndGhost (gates in path order
// and the ghost), RunRewards (pickups, crowns, final score, rewards) and WeightDisplay. Each gets
// the controller at every call, so a copy of the controller needs no rewiring. The pieces keep
// their own state and reach the rest through the controller; it reaches the interface and the
// services only through GameHooks. It holds them in ValueBoxes, so the files that include this
// header need not include, nor rebuild for, the pieces.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/LevelTable.h"
#include "game/ValueBox.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Transform.h"
#include "platform/math/Mesh.h"
#include "platform/render/Material.h"

namespace cm {

class Text;
class EditorController;
class Renderer;
class LevelBuild;
class LevelRun;
class MainObjectAndLane;
class GatesAndGhost;
class RunRewards;
class WeightDisplay;

class GameController : public SingleInstance<GameController> {
 public:
  /// Level number -> level line. Shared by pointer so the editor can hand over its own table.
  using LevelTable = cm::LevelTable;
  using LevelCell = LevelTable::Cell;

  /// Settable float statics that read like fields (GameController::TotalScore = 0).
  class TotalScoreProperty {
   public:
    operator float() const { return totalScore; }
    TotalScoreProperty& operator=(float v) {
      totalScore = v;
      return *this;
    }
  };

  // --- statics, in declared order ------------------------------------------------------------
  static inline float maxScore = 300;
  static inline float precision = 0.8f;
  /// Volume of the kept piece after the last cut; 0.3 until the first cut of the app's life.
  static inline float mainObjMass = 0.3f;
  /// Index in Portals of the next gate; the number of gates passed in this run.
  static inline int gate = 0;
  static inline TotalScoreProperty TotalScore;
  static inline GameController*& gc = Slot();
  static inline std::shared_ptr<LevelTable> levels = std::make_shared<LevelTable>();
  /// The statics back to their launch values (tests, a second game in one process).
  static void ResetStatics();

  // --- instance fields, in declared order (scene: set by the scene, never by code) -----------
  bool tutorialActive = false;
  int maxlevelfromdefault = 0;
  std::vector<float> scores;
  float levelweight = 0;
  Ref<Transform> backObjAnchor;
  std::shared_ptr<Material> BackObjMat;  ///< scene
  Ref<SceneObject> mover;                ///< scene; bears MainObjMovement
  Ref<SceneObject> environment;          ///< scene; parent of the level elements
  Ref<SceneObject> Carrier;              ///< scene template: the gate carrier
  Ref<SceneObject> LaneParentObj;        ///< scene template: the lane
  Ref<SceneObject> LaneParent;
  Ref<SceneObject> carrierobj;
  Ref<SceneObject> MainObjPrefab;  ///< scene template: the block
  Ref<SceneObject> startObj;       ///< scene; its child "Point" starts every path order
  Ref<SceneObject> mainObj;
  Ref<SceneObject> backObject;
  Ref<SceneObject> rewardPrefab;    ///< scene template: crown or plus pickup
  Ref<SceneObject> boxCrownPrefab;  ///< scene template: the crown box
  Ref<Transform> mainObjParent;     ///< scene; animator with "Final", "End", "Collect", "Crown"
  std::vector<Ref<SceneObject>> Portals;
  std::vector<Ref<SceneObject>> fordelete;
  std::vector<Ref<SceneObject>> pathobj;
  Ref<Text> InfoText;                  ///< scene; the weight display
  std::shared_ptr<Material> dissolve;  ///< scene; float "_Amount"
  Ref<Behaviour> passMark;             ///< scene; the gate sign (PassMark)
  Ref<SceneObject> TestGlowObj;        ///< scene
  Ref<SceneObject> final3dObject;      ///< scene
  // Handed over by the scene; no game logic reads them.
  Ref<SceneObject> SlicedObjectsNull, Projektor, NewMeshObj, WireObject;
  Ref<EditorController> ec;
  int lvlobj = 0;
  bool environmentcreated = false;

  // Defaulted in GameController.cpp, where the pieces' classes are complete.
  GameController();
  GameController(const GameController&);
  ~GameController() override;

  // --- engine calls -----------------------------------------------------------------------------
  void Setup() override;
  void Start() override;
  void FrameTick() override;

  // --- level table ------------------------------------------------------------------------------
  void ReadData();
  void ProcessGameDataFromString(const std::string& mapText);
  /// LevelTable::Parse, LevelTable::ReadCell and LevelTable::CheckLine under the controller's names.
  static std::shared_ptr<LevelTable> ParseLevelTable(const std::string& mapText) { return LevelTable::Parse(mapText); }
  static std::optional<LevelCell> ReadCell(int index, const std::string& cell) {
    return LevelTable::ReadCell(index, cell);
  }
  static std::vector<std::string> CheckLevelLine(int level, const std::string& line) {
    return LevelTable::CheckLine(level, line);
  }
  /// The level number the level build takes: currentLevel, or 0 beyond the table.
  int LevelToBuild() const;
  /// The line the level build takes for the current level.
  std::string CurrentLevelLine() const;
  /// The level table file reader of the editor, when one is installed: it returns the editor's
  /// own table, which the game then shares. Without it the game reads the file itself.
  static inline std::function<std::shared_ptr<LevelTable>()> loadCustomData;

  // --- lifecycle --------------------------------------------------------------------------------
  void JustPlay();
  /// `sameLevel`: the restart, which lowered the level by one first: no wrap to level 0.
  void PlayWithTap(bool sameLevel = false);
  void StartGame();
  void ContinueGame();
  void StartGameOld();
  void EndLevel();
  void ResetAnimator();
  void StopTutorial();
  void EventReached(SceneObject* obj);

  // --- main object and lane ---------------------------------------------------------------------
  void MakeNewMainObject();
  /// Without a mesh the lane follows the main object's current mesh.
  void CreateLaneParent(const Mesh* mesh = nullptr);
  void CreateLaneParent(std::shared_ptr<Mesh> mesh);
  void MakeDropObject();
  /// Shows the block's look under `holder` (its meshes and materials only) where the block stands.
  void ShowBlockLook(SceneObject* holder);

  // --- gates ------------------------------------------------------------------------------------
  void CreatePortal(SceneObject* go, const std::string& type);
  void SortPortals();
  void RotatePortals();
  void CreateDetectionObject();
  void DetectedCollision();
  void PassSucess(float score);

  // --- scoring and rewards ----------------------------------------------------------------------
  void GrowMainObject(float pPoints, int pIndex, bool isCrown);
  float CalculateFinalScore();
  void TestGlow();
  void CreatePlusSign(float pScore);
  /// Grants the reward of a watched rewarded video.
  static void RewardVideoEnd(const std::string& adName);

  // --- routines ---------------------------------------------------------------------------------
  Routine Create3DEnvironment();
  Routine cLateCall();
  /// The late call of build number `build`; it stops when a newer build has started.
  Routine cLateCall(int build);
  Routine TutorialC();
  Routine PassSucessC(float score);
  Routine CreateRewards();
  Routine GrowMainObjectC();
  Routine GrowWithCrown(int pIndex);
  Routine BoxGlowGold(Renderer* renderer);

  // --- read-only views of private state (tests, presentation) -----------------------------------
  bool showweightOn() const;
  float tempweightNow() const;
  int crownsCollected() const;
  int crownsPlaced() const;
  SceneObject* ghost() const;
  int ghostCount() const;
  SceneObject* dropObject() const;
  /// The path follower's current path order, as transforms.
  std::vector<Transform*> PathOrder() const;

  /// App-event reporting; when unset the events go to the app-events service.
  static inline std::function<void(const std::string&)> logAppEvent;

 private:
  friend class LevelBuild;
  friend class LevelRun;
  friend class MainObjectAndLane;
  friend class GatesAndGhost;
  friend class RunRewards;
  friend class WeightDisplay;
  friend class TotalScoreProperty;

  static inline float totalScore = 0;
  bool drawDebugLines = true;

  ValueBox<LevelBuild> build_;
  ValueBox<LevelRun> run_;
  ValueBox<MainObjectAndLane> block_;
  ValueBox<GatesAndGhost> gates_;
  ValueBox<RunRewards> rewards_;
  ValueBox<WeightDisplay> weight_;
};

}  // namespace cm
