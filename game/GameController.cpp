#include "game/GameController.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "game/AddObjects.h"
#include "game/ColliderDetector.h"
#include "game/DetectPassInAdvance.h"
#include "game/MainObjectAnchor.h"
#include "game/PartElement.h"
#include "game/Vars.h"
#include "motion/DebugLines.h"
#include "motion/DrawLines.h"
#include "motion/LookAt.h"
#include "motion/MainObjMovement.h"
#include "motion/MotionHooks.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MeshCollider.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/LayoutRect.h"
#include "platform/Resources.h"
#include "platform/Rigidbody.h"
#include "platform/Storage.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "services/Analytics.h"
#include "services/ServicesConfig.h"
#include "slicing/VolumeCalculation.h"
#include "ui/FinalSceneLogic.h"
#include "ui/PassMark.h"
#include "ui/RewardPickup.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"
#include "ui/UIgatePrefab.h"
#include "ui/UImsgsAnimation.h"

namespace cm {

namespace {

struct ElementCode {
  const char* code;
  const char* templateName;
  float dx, dz, yaw;
};

// Each pair of codes is one curve travelled in its two directions, hence one template.
constexpr ElementCode kElementCodes[] = {
    {"V", "3dElement_V", 0, 0, 0},      {"H", "3dElement_V", 7.5f, -7.5f, 90},
    {"BL", "CurveNull_TR", 0, 0, 0},    {"RT", "CurveNull_TR", 0, 0, 0},
    {"BR", "CurveNull_TL", 0, 0, 0},    {"LT", "CurveNull_TL", 0, 0, 0},
    {"TR", "CurveNull_BL", 0, -15, 0},  {"LB", "CurveNull_BL", 0, -15, 0},
    {"TL", "CurveNull_BR", 0, -15, 0},  {"RB", "CurveNull_BR", 0, -15, 0},
};

const ElementCode* FindElementCode(const std::string& code) {
  for (const ElementCode& e : kElementCodes)
    if (code == e.code) return &e;
  return nullptr;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    if (p == std::string::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, p - start));
    start = p + 1;
  }
}

std::string Quote(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '\r')
      r += "\\r";
    else
      r += c;
  }
  return r + "\"";
}

// Shortest text that reads back as the same float (how the log shows numbers).
std::string FloatText(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Read only: going through MeshFilter::mesh() would make the object a fresh instance each time.
const Mesh* CurrentMesh(SceneObject* obj) {
  if (!obj) return nullptr;
  MeshFilter* mf = obj->GetBehaviour<MeshFilter>();
  return mf ? mf->sharedMesh.get() : nullptr;
}

void SetActive(SceneObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

Animator* AnimatorOf(Transform* t) { return t ? t->sceneObject()->GetBehaviour<Animator>() : nullptr; }

float Volume(const Mesh* mesh) {
  return mesh ? VolumeCalculation::Calc(*mesh) : 0.0f;
}

void PlaySound(const std::string& name) {
  if (SoundController::sc) SoundController::sc->PlaySound(name);
}

void SetStartMove(bool on) {
  if (MainObjMovement::mom) MainObjMovement::mom->setStartmove(on);
}

void SetMoverSpeed(float speed) {
  if (MainObjMovement::mom) MainObjMovement::mom->speed = speed;
}

void LogAppEvent(const std::string& name) {
  if (GameController::logAppEvent) {
    GameController::logAppEvent(name);
    return;
  }
  Analytics::LogEvent(name);
}

// The element that owns a path point is the point's parent.
SceneObject* ElementOf(Transform* point) {
  return point && point->parent() ? point->parent()->sceneObject() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Engine calls

void GameController::ResetStatics() {
  maxScore = 300;
  precision = 0.8f;
  mainObjMass = 0.3f;
  gate = 0;
  totalScore = 0;
  gc = nullptr;
  levels = std::make_shared<LevelTable>();
  loadCustomData = nullptr;
}

void GameController::Setup() {
  gc = this;
  MotionHooks::startObj = [] { return gc ? gc->startObj.get() : nullptr; };
  MotionHooks::EndLevel = [] {
    if (gc) gc->EndLevel();
  };
  MotionHooks::controllerObject = [] { return gc ? gc->sceneObject() : nullptr; };
  if (dissolve) dissolve->SetFloat("_Amount", 1);
  Analytics::StartAppEvents();
}

void GameController::Start() {
  ReadData();
  ShowInfoText(false);
  Analytics::StartAttribution(ServicesConfig::attributionAppToken());
}

void GameController::FrameTick() {
  // The tutorial pause: the first press hides the hint, its release ends the pause.
  if (tutorialActive) {
    if (Input::GetMouseButtonUp(0)) StopTutorial();
    if (tutorialActive && Input::GetMouseButtonDown(0)) {
      if (UIController::uic) SetActive(UIController::uic->panelTutorial, false);
    }
  }

  if (dissolve) {
    if (Input::GetKeyDown(Key::KeypadPlus))
      dissolve->SetFloat("_Amount", std::min(dissolve->GetFloat("_Amount") + 0.1f, 1.0f));
    if (Input::GetKeyDown(Key::KeypadMinus))
      dissolve->SetFloat("_Amount", std::max(dissolve->GetFloat("_Amount") - 0.1f, 0.0f));
  }

  if (drawDebugLines && DebugLines::enabled && static_cast<int>(Portals.size()) >= gate + 2) {
    for (auto& p : Portals) {
      if (!p || !p->transform()->parent()) continue;
      Transform* parent = p->transform()->parent();
      Vector3 from = parent->position() + Vector3(0, 1, 0);
      DebugLines::DrawLine(from, from + parent->forward() * 5.0f, Color::green());
    }
  }

  if (Input::GetKeyUp(Key::Q))
    Log::Info("ElPoints GC: " + std::to_string(SceneObject::FindAllWithTag("ElPoints").size()));

  if (showweight) {
    t += Time::deltaTime();
    tempweight += (levelweight - tempweight) * Scalar::Clamp01(Time::deltaTime());
    SetWeightText(tempweight);
    if (t > 1) {
      t = 0;
      tempweight = levelweight;
      SetWeightText(levelweight);
      showweight = false;
    }
  }
}

void GameController::SetWeightText(float volume) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Weight: %.2f", static_cast<double>(volume * 1000.0f));
  if (InfoText) InfoText->text = buf;
}

void GameController::ShowInfoText(bool on) {
  if (InfoText) SetActive(InfoText->sceneObject(), on);
}

// ---------------------------------------------------------------------------------------------
// Level table

std::shared_ptr<GameController::LevelTable> GameController::ParseLevelTable(const std::string& mapText) {
  std::string text = mapText;
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  auto table = std::make_shared<LevelTable>();
  std::vector<std::string> lines = Split(text, '\n');
  for (size_t i = 0; i < lines.size(); ++i) (*table)[static_cast<int>(i)] = lines[i];
  return table;
}

std::optional<GameController::LevelCell> GameController::ReadCell(int index, const std::string& cell) {
  std::vector<std::string> parts = Split(cell, '_');
  const ElementCode* e = FindElementCode(parts[0]);
  if (!e) return std::nullopt;
  LevelCell c;
  c.code = e->code;
  c.templateName = e->templateName;
  int column = index % 11, row = index / 11;
  c.position = Vector3(15.0f * column - 75.0f + e->dx, 0, 300.0f - 15.0f * row + e->dz);
  c.yaw = e->yaw;
  c.hasSeparator = parts.size() > 1;
  c.gateText = c.hasSeparator ? parts[1] : "";
  return c;
}

std::vector<std::string> GameController::CheckLevelLine(int level, const std::string& line) {
  std::vector<std::string> problems;
  std::string where = "level table line " + std::to_string(level);
  if (!line.empty() && line.back() == '\r')
    problems.push_back(where + ": ends with a carriage return; it stays part of the last cell");
  std::vector<std::string> cells = Split(line, ',');
  if (line.empty()) return problems;
  for (size_t i = 0; i < cells.size(); ++i) {
    const std::string& cell = cells[i];
    std::string at = where + ", cell " + std::to_string(i) + " " + Quote(cell);
    std::string code = Split(cell, '_')[0];
    if (!FindElementCode(code)) {
      if (code != "0" && code != "\r")
        problems.push_back(at + ": element code " + Quote(code) + " is not an element code; nothing is placed");
      continue;
    }
    if (cell.find('_') == std::string::npos)
      problems.push_back(at + ": no \"_\" after the element code; the element is placed without a gate");
  }
  return problems;
}

void GameController::ReadData() {
  if (!Vars::customdata) {
    std::optional<std::string> text = Resources::LoadText("Editor/LevelPath");
    if (!text) Log::Error("Level table resource \"Editor/LevelPath\" is missing; building one empty level");
    ProcessGameDataFromString(text.value_or(""));
    return;
  }
  if (loadCustomData) {
    levels = loadCustomData();
  } else {
    std::string path = Storage::persistentDataPath() + "/LevelData.txt";
    Log::Info(path);
    std::string error;
    std::optional<std::string> text = Storage::ReadAllText(path, &error);
    if (!text) Log::Error("Level table file cannot be read (" + error + "); building one empty level");
    levels = ParseLevelTable(text.value_or(""));
    Vars::MaxLevel = static_cast<int>(levels->size()) - 1;
  }
  if (!levels) levels = ParseLevelTable("");
  maxlevelfromdefault = static_cast<int>(levels->size()) - 1;
  for (auto& [level, line] : *levels)
    for (const std::string& p : CheckLevelLine(level, line)) Log::Warning(p);
  StartRoutine(Create3DEnvironment());
}

void GameController::ProcessGameDataFromString(const std::string& mapText) {
  levels = ParseLevelTable(mapText);
  maxlevelfromdefault = Vars::MaxLevel = static_cast<int>(levels->size()) - 1;
  gate = 0;
  for (auto& [level, line] : *levels)
    for (const std::string& p : CheckLevelLine(level, line)) Log::Warning(p);
  StartRoutine(Create3DEnvironment());
}

int GameController::LevelToBuild() const {
  int level = Vars::currentLevel;
  if (level > maxlevelfromdefault) level = 0;
  if (!levels || !levels->count(level)) {
    Log::Error("Level " + std::to_string(level) + " is not in the level table; building level 0");
    level = 0;
  }
  return level;
}

std::string GameController::CurrentLevelLine() const {
  int level = LevelToBuild();
  auto it = levels ? levels->find(level) : LevelTable::iterator();
  if (!levels || it == levels->end()) return "";
  return it->second;
}

// ---------------------------------------------------------------------------------------------
// Level build

Routine GameController::Create3DEnvironment() {
  int build = ++buildGeneration_;
  lvlobj = 0;
  StartGameOld();
  for (SceneObject* e : SceneObject::FindAllWithTag("3DEL")) SceneObject::Destroy(e);
  co_await EndOfFrame{};
  if (build != buildGeneration_) co_return;  // a newer build has taken over

  pathobj.clear();
  int level = LevelToBuild();
  std::string line = CurrentLevelLine();
  std::vector<std::string> cells = Split(line, ',');
  Portals.clear();
  TemplateStore& templates = Engine::current().templates();
  for (size_t i = 0; i < cells.size(); ++i) {
    std::optional<LevelCell> cell = ReadCell(static_cast<int>(i), cells[i]);
    if (!cell) continue;
    std::string at = "level " + std::to_string(level) + ", cell " + std::to_string(i) + " " + Quote(cells[i]);
    SceneObject* tmpl = templates.Load("3dEl/" + cell->templateName);
    if (!tmpl) {
      Log::Error(at + ": no element template \"3dEl/" + cell->templateName + "\"; nothing is placed");
      continue;
    }
    SceneObject* e = SceneObject::CopyTemplate(tmpl, environment ? environment->transform() : nullptr);
    e->transform()->setRotation(Quaternion::Euler(0, cell->yaw, 0));
    e->transform()->setPosition(cell->position);
    e->name = cell->templateName;
    if (!cell->gateText.empty()) {
      if (cell->gateText != "S" && !templates.Load("Portals/" + cell->gateText))
        Log::Error(at + ": no gate template \"Portals/" + cell->gateText + "\"; the element has no gate");
      else
        CreatePortal(e, cell->gateText);
    }
    pathobj.push_back(e);
  }
  if (!LaneParent) CreateLaneParent();
  environmentcreated = true;
  StartRoutine(cLateCall(build));
}

Routine GameController::cLateCall() { return cLateCall(buildGeneration_); }

Routine GameController::cLateCall(int build) {
  co_await WaitSeconds{0.1f};
  if (build != buildGeneration_) co_return;
  if (MainObjMovement::mom) MainObjMovement::mom->PopulateList();
  co_await EndOfFrame{};
  if (build != buildGeneration_) co_return;
  SortPortals();
  RotatePortals();
  CreateLaneParent();
  if (UIController::uic) UIController::uic->ShowLevel();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GameController::StartGameOld() {
  scores.clear();
  gate = 0;
  levelEnded_ = false;
  if (Time::timeScale() == 0) Time::setTimeScale(1);
  for (auto& o : fordelete)
    if (o) SceneObject::Destroy(o.get());
  ShowInfoText(false);
  fordelete.clear();
  MakeNewMainObject();
  fordelete.push_back(mainObj);
}

void GameController::PlaceMoverAtStart() {
  if (mover && MainObjMovement::mom) mover->transform()->setPosition(MainObjMovement::mom->startPoz);
  if (LookAt::lat) LookAt::lat->StartTarget();
  if (mover) mover->transform()->setRotation(Quaternion::identity());
}

void GameController::DestroySliceables() {
  for (SceneObject* o : SceneObject::FindAllWithTag("Sliceable")) SceneObject::Destroy(o);
}

void GameController::JustPlay() {
  if (UIController* uic = UIController::uic) {
    uic->ShowGates();
    SetActive(uic->ingamePanel, true);
    if (uic->fsl) SetActive(uic->fsl->PanelFinal, false);
  }
  totalScore = 0;
  PlaceMoverAtStart();
  SetStartMove(true);
  SetMoverSpeed(Vars::movementSpeed);
  if (Vars::currentLevel == 0) StartRoutine(TutorialC());
}

void GameController::PlayWithTap() {
  ResetAnimator();
  Vars::currentLevel = Vars::currentLevel + 1;
  if (UIController* uic = UIController::uic) {
    uic->SetBacgourndColor();
    SetActive(uic->btn_start, true);
    SetActive(uic->ingamePanel, true);
    SetActive(uic->panelCollision, false);
    if (uic->fsl) SetActive(uic->fsl->PanelFinal, false);
  }
  if (Vars::currentLevel == Vars::MaxLevel) Vars::currentLevel = 0;
  scores.clear();
  gate = 0;
  totalScore = 0;
  DestroySliceables();
  ReadData();
  PlaceMoverAtStart();
  SetStartMove(false);
  SetMoverSpeed(Vars::movementSpeed);
}

void GameController::StartGame() {
  Log::Info("StartGame");
  if (UIController* uic = UIController::uic) {
    SetActive(uic->ingamePanel, true);
    if (uic->fsl) SetActive(uic->fsl->PanelFinal, false);
  }
  totalScore = 0;
  DestroySliceables();
  ReadData();
  PlaceMoverAtStart();
  SetStartMove(true);
  SetMoverSpeed(Vars::movementSpeed);
}

void GameController::ContinueGame() {
  Vars::currentLevel = Vars::currentLevel + 1;
  if (Vars::currentLevel == Vars::MaxLevel) Vars::currentLevel = 0;
  StartGame();
}

void GameController::ResetAnimator() {
  if (Animator* a = AnimatorOf(mainObjParent)) {
    a->SetBool("Final", false);
    a->ResetTrigger("End");
    a->ResetTrigger("Collect");
    a->ResetTrigger("Crown");
  }
}

Routine GameController::TutorialC() {
  co_await WaitSeconds{0.01f};
  SetStartMove(false);
  if (UIController::uic) SetActive(UIController::uic->panelTutorial, true);
  tutorialActive = true;
}

void GameController::StopTutorial() {
  LogAppEvent("Tutorial Complete");
  tutorialActive = false;
  SetStartMove(true);
  if (UIController::uic) SetActive(UIController::uic->panelTutorial, false);
}

void GameController::EventReached(SceneObject* obj) {
  if (obj) SceneObject::Destroy(obj);
  // Once a plus pickup has replaced the level's first block, the current block is measured.
  SceneObject* measured = !fordelete.empty() && fordelete.front() ? fordelete.front().get() : mainObj.get();
  levelweight = Volume(CurrentMesh(measured));
  tempweight = 0;
  showweight = true;
  ShowInfoText(true);
}

void GameController::EndLevel() {
  // The path can run out just after the last gate's pass, which ends the level 1.5 s later again.
  if (levelEnded_) {
    Log::Warning("EndLevel: the level has already ended");
    return;
  }
  levelEnded_ = true;
  UIController* uic = UIController::uic;
  if (uic && uic->mainCamera) SetActive(uic->mainCamera->sceneObject(), false);
  SetActive(final3dObject, true);
  MakeDropObject();
  SetStartMove(false);
  SetMoverSpeed(0);
  float finalScore = CalculateFinalScore();
  if (uic && uic->fsl) uic->fsl->StartRoutine(uic->fsl->SetFinalDataC(finalScore, 0));
  if (Vars::currentLevel >= Vars::MaxLevel) {
    Log::Info("GAME OVER - " + std::to_string(Vars::MaxLevel));
    Vars::currentLevel = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Main object and lane

void GameController::MakeNewMainObject() {
  if (mainObj) SceneObject::Destroy(mainObj.get());
  if (!MainObjPrefab) {
    Log::Error("MakeNewMainObject: no main object template");
    return;
  }
  mainObj = SceneObject::CopyTemplate(MainObjPrefab.get(), mainObjParent.get());
  mainObj->tag = "Sliceable";
  mainObj->name = "MainObject";
  mainObj->transform()->setLocalEulerAngles({-90, 0, 90});

  MainObjectAnchor* anchor = mainObj->GetBehaviourInChildren<MainObjectAnchor>(true);
  if (!anchor) {
    Log::Error("Missing anchor");
    CreateLaneParent();
    return;
  }
  backObjAnchor = anchor->transform();
  backObject = SceneObject::CopyTemplate(mainObj.get(), anchor->transform());
  backObject->transform()->setLocalPosition({-0.15f, 0, 0});
  backObject->transform()->setLocalRotation(Quaternion::identity());
  anchor->child = backObject;
  if (Renderer* r = backObject->GetBehaviour<Renderer>()) r->setMaterial(BackObjMat);
  if (auto* cd = backObject->GetBehaviour<ColliderDetector>()) SceneObject::Destroy(cd);
  if (auto* mc = backObject->GetBehaviour<MeshCollider>()) SceneObject::Destroy(mc);

  CreateLaneParent();

  backObject->transform()->setLocalScale({1, 1, 1});
  anchor->transform()->setLocalScale({(totalScore + 0.1f) / 1000.0f, 1, 1});
}

void GameController::CreateLaneParent(std::shared_ptr<Mesh> mesh) { CreateLaneParent(mesh.get()); }

void GameController::CreateLaneParent(const Mesh* mesh) {
  Log::Info("CreateLaneParent");
  const Mesh* m = mesh ? mesh : CurrentMesh(mainObj);
  if (gate < static_cast<int>(Portals.size())) {
    if (LaneParent) {
      if (DrawLines::drl())
        for (auto& lr : DrawLines::drl()->myLineRenderers)
          if (lr) SceneObject::Destroy(lr->sceneObject());
      SceneObject::Destroy(LaneParent.get());
    }
    SceneObject* g = Portals[gate].get();
    Transform* gateCopy = g ? g->transform()->parent() : nullptr;
    Transform* carrier = gateCopy ? gateCopy->parent() : nullptr;
    if (!carrier || !LaneParentObj) {
      Log::Error("CreateLaneParent: gate " + std::to_string(gate) + " has no carrier, or there is no lane template");
    } else {
      LaneParent = SceneObject::CopyTemplate(LaneParentObj.get(), carrier);
      float y = gateCopy->localEulerAngles().y;
      Transform* lane = LaneParent->transform();
      // Euler angles read back with float noise; an unturned copy reads 0 (or just under 360).
      if (std::fabs(Scalar::DeltaAngle(y, 0)) < 0.01f) {
        lane->setLocalPosition({0, 0.03f, -0.78f});
        lane->setLocalEulerAngles({0, 180, 0});
      } else {
        lane->setLocalPosition({0, 0.03f, 0.78f});
        lane->setLocalEulerAngles({0, 0, 0});
      }
      if (DrawLines::drl() && m) {
        DrawLines::drl()->myLineRenderers.clear();
        DrawLines::drl()->CreateNewMesh(*m, LaneParent.get());
      }
      lane->setLocalScale({1.04f, 1.02f, 1});
    }
  }
  CreateDetectionObject();
}

void GameController::MakeDropObject() {
  if (finalGameObjectOld) SceneObject::Destroy(finalGameObjectOld.get());
  if (!mainObj) return;
  SceneObject* c = SceneObject::CopyTemplate(mainObj.get(), nullptr);
  if (auto* cd = c->GetBehaviour<ColliderDetector>()) SceneObject::Destroy(cd);
  if (auto* an = c->GetBehaviour<Animator>()) SceneObject::Destroy(an);

  MainObjectAnchor* freeEnd = nullptr;
  for (MainObjectAnchor* a : c->GetBehavioursInChildren<MainObjectAnchor>(true))
    if (!a->child) freeEnd = a;
  if (!freeEnd) {
    Log::Error("Missing anchor");
  } else {
    Transform* at = freeEnd->transform();
    at->SetParent(nullptr);
    c->transform()->SetParent(at);
    Transform* holder = nullptr;
    if (UIController::uic && UIController::uic->fsl && UIController::uic->fsl->Main2DObjNull)
      holder = UIController::uic->fsl->Main2DObjNull->transform();
    at->SetParent(holder);
    at->setLocalPosition({0, 0, 0});
    at->setLocalEulerAngles({0, 0, 90});
    finalGameObjectOld = at->sceneObject();
  }
  if (final3dObject) {
    Vector3 p = mainObj->transform()->position();
    final3dObject->transform()->setPosition({p.x, 0, p.z});
    final3dObject->transform()->setEulerAngles({0, mainObj->transform()->eulerAngles().y, 0});
  }
  mainObj->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Gates

void GameController::CreatePortal(SceneObject* go, const std::string& type) {
  if (type == "S") return;
  AddObjects* holder = go ? go->GetBehaviour<AddObjects>() : nullptr;
  SceneObject* pp = holder ? holder->PortalPoint.get() : nullptr;
  if (!pp) {
    Log::Error("CreatePortal: " + (go ? go->name : std::string("?")) + " has no portal point; gate " + Quote(type) +
               " is not mounted");
    return;
  }
  SceneObject* tmpl = Engine::current().templates().Load("Portals/" + type);
  if (!tmpl || !Carrier) {
    Log::Error("CreatePortal: no gate template \"Portals/" + type + "\" or no carrier template");
    return;
  }
  pp->tag = "PortalPoint";
  carrierobj = SceneObject::CopyTemplate(Carrier.get(), pp->transform());
  if (Transform* parent = pp->transform()->parent()) pp->transform()->setForward(parent->forward());
  carrierobj->transform()->setLocalPosition({0, 0, 0});

  SceneObject* g = SceneObject::CopyTemplate(tmpl, carrierobj->transform());
  g->tag = "Portal";
  g->transform()->setLocalRotation(Quaternion::identity());
  if (PartElement* part = g->GetBehaviourInChildren<PartElement>(true)) {
    Rigidbody* rb = part->sceneObject()->AddBehaviour<Rigidbody>();
    rb->isKinematic = true;
    part->controller = this;
  } else {
    Log::Error("CreatePortal: gate " + Quote(type) + " has no gate part");
  }
  fordelete.push_back(carrierobj);
  fordelete.push_back(g);
  Portals.push_back(g);
}

std::vector<Transform*> GameController::PathOrder() const {
  std::vector<Transform*> order;
  if (MainObjMovement::mom)
    for (auto& p : MainObjMovement::mom->targetkids) order.push_back(p.get());
  return order;
}

void GameController::SortPortals() {
  std::vector<Transform*> path = PathOrder();
  std::vector<Ref<SceneObject>> gates;
  SceneObject* gateElement = nullptr;
  for (Transform* p : path) {
    SceneObject* e = ElementOf(p);
    if (!e || e == gateElement) continue;
    if (PartElement* part = e->GetBehaviourInChildren<PartElement>(true)) {
      gates.push_back(part->sceneObject());
      gateElement = e;
    }
  }
  std::vector<Ref<SceneObject>> elements;
  for (Transform* p : path) {
    SceneObject* e = ElementOf(p);
    if (!e) continue;
    if (elements.empty() || elements.back().get() != e) elements.push_back(e);
  }
  Portals = std::move(gates);
  pathobj = std::move(elements);
}

void GameController::RotatePortals() {
  for (size_t i = 1; i < pathobj.size(); ++i) {
    SceneObject* e = pathobj[i].get();
    SceneObject* prev = pathobj[i - 1].get();
    if (!e || !prev) continue;
    PartElement* part = e->GetBehaviourInChildren<PartElement>(true);
    if (!part || !part->transform()->parent()) continue;
    Vector3 p = part->transform()->position();
    Vector3 r = part->transform()->right();
    Vector3 from = prev->transform()->position();
    if (Vector3::Distance(from, p + r) > Vector3::Distance(from, p - r)) {
      Transform* gateCopy = part->transform()->parent();
      Vector3 euler = gateCopy->localEulerAngles();
      euler.y += 180;
      gateCopy->setLocalEulerAngles(euler);
    }
  }
}

void GameController::CreateDetectionObject() {
  if (passMark) passMark->transform()->SetParent(nullptr);
  if (!LaneParent || !LaneParent->transform()->parent() || !mainObj) return;
  PartElement* part = LaneParent->transform()->parent()->sceneObject()->GetBehaviourInChildren<PartElement>(true);
  if (!part || !part->transform()->parent()) return;

  if (detectionObject) SceneObject::Destroy(detectionObject.get());
  DetectPassInAdvance::collided = false;

  char name[32];
  std::snprintf(name, sizeof name, "Ghost%03d", ghostObjcount);
  SceneObject* ghost = SceneObject::Create(name);
  MeshCollider* mc = ghost->AddBehaviour<MeshCollider>();
  Transform* gt = ghost->transform();
  gt->SetParent(part->transform()->parent(), false);
  gt->setLocalEulerAngles({-90, mainObj->transform()->localEulerAngles().y, 0});
  gt->setLocalPosition({0, 0, 0});
  gt->setLocalScale({0.95f, 0.95f, 0.95f});
  // The ghost keeps the shape as it is now; later cuts make a new ghost.
  const Mesh* m = CurrentMesh(mainObj);
  mc->sharedMesh = m ? std::make_shared<Mesh>(*m) : std::make_shared<Mesh>();
  mc->convex = true;
  mc->isTrigger = true;
  ghost->AddBehaviour<DetectPassInAdvance>();

  Vector3 e = gt->eulerAngles();
  Log::Info(std::string(name) + " euler: (" + FloatText(e.x) + ", " + FloatText(e.y) + ", " + FloatText(e.z) + ")");
  if (passMark) {
    passMark->transform()->setPosition(gt->position());
    passMark->transform()->setEulerAngles({e.x + 90, e.y - 90, e.z});
  }
  SetActive(PassMark::goodS, false);
  SetActive(PassMark::badS, false);
  detectionObject = ghost;
  ++ghostObjcount;
}

void GameController::DetectedCollision() {
  SetStartMove(false);
  if (UIController::uic) SetActive(UIController::uic->panelCollision, true);
  totalScore = 0;
  scores.clear();
  PlaySound(SoundController::sCollision);
  LogAppEvent("Level Failed");
}

void GameController::PassSucess(float score) { StartRoutine(PassSucessC(score)); }

// ---------------------------------------------------------------------------------------------
// Scoring and rewards

float GameController::ClampGateScore(float score) {
  if (score > 300) return 300;
  if (score < 200) return 1;
  return score;
}

int GameController::CutMessage(float score) {
  if (score == 300) return 4;
  return score > 200 ? 5 : 6;
}

Routine GameController::PassSucessC(float score) {
  ++gate;
  PlaySound(SoundController::sgate);
  score = ClampGateScore(score);
  scores.push_back(score);
  totalScore += score;
  UIController* uic = UIController::uic;
  if (uic) {
    uic->ShowGates();
    if (uic->uiAnim) {
      int message = CutMessage(score);
      LayoutRect* rect = nullptr;
      int icon = gate - 1;
      // The perfect cut's crown flies to the icon of the gate just passed.
      if (message == 4 && icon >= 0 && icon < static_cast<int>(uic->gatesList.size()) && uic->gatesList[icon] &&
          uic->gatesList[icon]->crown)
        rect = uic->gatesList[icon]->crown->GetBehaviour<LayoutRect>();
      uic->uiAnim->ShowMessage(message, rect);
    }
  }
  CreatePlusSign(score);
  co_await WaitSeconds{0.1f};
  if (gate == static_cast<int>(Portals.size())) {
    if (uic && uic->mainCamera)
      if (Animator* cam = uic->mainCamera->GetBehaviour<Animator>()) {
        cam->setEnabled(true);
        cam->SetTrigger("CameraFallOff");
      }
    StartRoutine(CreateRewards());
    SetStartMove(false);
    if (Animator* a = AnimatorOf(mainObjParent)) {
      a->SetBool("Final", true);
      a->SetTrigger("End");
    }
    co_await WaitSeconds{1.5f};
    EndLevel();
  }
  co_await WaitSeconds{0.5f};
  ShowInfoText(false);
}

namespace {
// A pickup copy showing its crown or its plus; null when the template has no RewardPickup.
SceneObject* Pickup(SceneObject* prefab, float points, bool crown, int index) {
  if (!prefab) return nullptr;
  SceneObject* p = SceneObject::CopyTemplate(prefab, nullptr);
  RewardPickup* r = p->GetBehaviour<RewardPickup>();
  if (!r) {
    Log::Error("The pickup template has no RewardPickup");
    SceneObject::Destroy(p);
    return nullptr;
  }
  r->points = points;
  if (crown) {
    r->isCrown = true;
    r->index = index;
  }
  SetActive(r->crown, crown);
  SetActive(r->plus, !crown);
  return p;
}
}  // namespace

void GameController::CreatePlusSign(float pScore) {
  if (gate < 1 || gate > static_cast<int>(Portals.size()) || !Portals[gate - 1]) return;
  SceneObject* p = Pickup(rewardPrefab.get(), pScore, false, 0);
  if (!p) return;
  Transform* g = Portals[gate - 1]->transform();
  p->transform()->setForward(g->right());
  p->transform()->setPosition(g->position() - g->right() * 7.0f);
}

Routine GameController::CreateRewards() {
  noOfCrowns = 0;
  std::vector<Ref<SceneObject>> placed;
  for (size_t i = 0; i < scores.size(); ++i) {
    if (scores[i] != 300) continue;
    ++noOfCrowns;
    SceneObject* c = Pickup(rewardPrefab.get(), 300, true, static_cast<int>(i));
    if (c) {
      placed.push_back(c);
      if (!Portals.empty() && Portals.back()) {
        Transform* last = Portals.back()->transform();
        float n = static_cast<float>(placed.size());
        c->transform()->setPosition(last->position() - last->right() * (4 * n + 5));
        c->transform()->setForward(last->right());
      }
    }
    co_await WaitSeconds{0.1f};
  }
}

void GameController::GrowMainObject(float pPoints, int pIndex, bool isCrown) {
  if (isCrown)
    StartRoutine(GrowWithCrown(pIndex));
  else
    StartRoutine(GrowMainObjectC());
}

Routine GameController::GrowMainObjectC() {
  if (Animator* a = AnimatorOf(mainObjParent)) a->SetTrigger("Collect");
  co_await NextFrame{};
  if (mainObj) SceneObject::Destroy(mainObj.get());
  if (backObject) SceneObject::Destroy(backObject.get());
  MakeNewMainObject();
  if (dissolve) dissolve->SetFloat("_Amount", 1);
}

Routine GameController::GrowWithCrown(int pIndex) {
  co_await NextFrame{};
  if (Animator* a = AnimatorOf(mainObjParent)) a->SetTrigger("Crown");
  // A piece cut off just before the pass still falls under mainObjParent with its copied
  // anchors; a crown box hung there would fall and vanish with it.
  auto onDroppedPiece = [this](const MainObjectAnchor* a) {
    for (const Transform* t = a->transform(); t && t != mainObjParent.get(); t = t->parent())
      if (t->sceneObject()->CompareTag("Player")) return true;
    return false;
  };
  MainObjectAnchor* freeEnd = nullptr;
  if (mainObjParent)
    for (MainObjectAnchor* a : mainObjParent->sceneObject()->GetBehavioursInChildren<MainObjectAnchor>(true))
      if (!a->child && !a->sceneObject()->destroyPending() && !onDroppedPiece(a)) freeEnd = a;
  if (!freeEnd || !boxCrownPrefab) {
    Log::Error("GrowWithCrown: no free anchor or no crown box template");
    co_return;
  }
  SceneObject* b = SceneObject::CopyTemplate(boxCrownPrefab.get(), freeEnd->transform());
  freeEnd->child = b;
  b->transform()->setLocalPosition({-0.15f, 0, 0});
  b->transform()->setLocalRotation(Quaternion::identity());
  if (Renderer* r = b->GetBehaviour<Renderer>()) StartRoutine(BoxGlowGold(r));

  bool iconSet = false;
  if (UIController* uic = UIController::uic)
    if (pIndex >= 0 && pIndex < static_cast<int>(uic->gatesList.size()) && uic->gatesList[pIndex]) {
      uic->gatesList[pIndex]->SetImage(4);
      iconSet = true;
    }
  if (!iconSet) {
    int icons = 0;
    if (UIController::uic) icons = static_cast<int>(UIController::uic->gatesList.size());
    Log::Warning("GrowWithCrown: no gate icon " + std::to_string(pIndex) + " for the crown");
    Log::Warning("crownCollected: " + std::to_string(crownCollected));
    Log::Warning("gate icons: " + std::to_string(icons));
  }
  if (mainObj) mainObj->transform()->setLocalScale(mainObj->transform()->localScale() * 1.1f);
  ++crownCollected;
}

Routine GameController::BoxGlowGold(Renderer* renderer) {
  Ref<Renderer> r(renderer);
  if (!r) co_return;
  Material* m = r->material();
  // The emission may be stored as a colour or as a vector; the glow scales whichever is set.
  bool asColor = m->colors().count(strEmission) != 0;
  Vector4 v = asColor ? Vector4(m->GetColor(strEmission).r, m->GetColor(strEmission).g, m->GetColor(strEmission).b,
                                m->GetColor(strEmission).a)
                      : m->GetVector(strEmission);
  auto set = [&](float k) {
    if (asColor)
      m->SetColor(strEmission, Color(v.x * k, v.y * k, v.z * k, v.w * k));
    else
      m->SetVector(strEmission, v * k);
  };
  float mult = 20, start = 20;
  set(20);
  while (mult > 1) {
    mult -= Time::deltaTime() * start * 2;
    set(mult);
    co_await EndOfFrame{};
    if (!r) co_return;
    m = r->material();
  }
}

void GameController::TestGlow() {
  if (!TestGlowObj) return;
  if (Renderer* r = TestGlowObj->GetBehaviour<Renderer>()) StartRoutine(BoxGlowGold(r));
}

float GameController::CalculateFinalScore() {
  size_t n = scores.size();
  if (n == 0) {
    // A run without gate scores (a level without gates) would divide 0 by 0.
    Log::Warning("MAX VALUE: 0, SCORE: 0 (no gate scores)");
    return 0;
  }
  float m = 0.5f / static_cast<float>(n) + 1.05f;
  float max = 0, s = 0;
  for (float x : scores) {
    max = m * (max + 300) + 300;
    if (x == 300)
      s = x + m * (s + x);
    else
      s = s + x;
  }
  Log::Info("MAX VALUE: " + FloatText(max) + ", SCORE: " + FloatText(s));
  return s / max;
}

void GameController::RewardVideoEnd(const std::string& adName) {
  if (adName == Vars::videoDoubleDiamonds) {
    if (UIController::uic && UIController::uic->fsl)
      UIController::uic->fsl->StartRoutine(UIController::uic->fsl->BonusDiamondsDoubleC());
  }
  if (adName == Vars::videoSkipLevel) {
    if (gc) gc->PlayWithTap();
    LogAppEvent("Level Skipped");
  }
}

}  // namespace cm
