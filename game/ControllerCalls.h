// ControllerCalls: what the game controller's files share — reading the block's mesh, and the
// calls into the path follower, the interface, the sounds and the app events, each of which does
// nothing when the other side is missing.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/GameController.h"
#include "game/GameHooks.h"
#include "game/SoundNames.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Animator.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/services/AppEventsService.h"
#include "slicing/VolumeCalculation.h"

namespace cm::controller {

// Shortest text that reads back as the same float (how the log shows numbers).
inline std::string FloatText(float v) {
  char buf[32];
#if defined(__EMSCRIPTEN__)
  // This libc++ has no floating-point to_chars: the fewest significant digits that read back,
  // written fixed or with an exponent, whichever is shorter (fixed on a tie), as to_chars does.
  if (v == 0.0f) return std::signbit(v) ? "-0" : "0";
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  const double d = v;
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, d);
    if (std::strtof(buf, nullptr) == v) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, d);
  std::string sci = buf;
  int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
  std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), d);
  return std::strlen(buf) <= sci.size() ? std::string(buf) : sci;
#else
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
#endif
}

// Read only: going through MeshHolder::mesh() would make the object a fresh instance each time.
inline const Mesh* CurrentMesh(SceneObject* obj) {
  if (!obj) return nullptr;
  MeshHolder* mf = obj->GetBehaviour<MeshHolder>();
  return mf ? mf->commonMesh.get() : nullptr;
}

inline float Volume(const Mesh* mesh) { return mesh ? VolumeCalculation::Calc(*mesh) : 0.0f; }

inline void SetShown(SceneObject* obj, bool on) {
  if (obj) obj->SetShown(on);
}

inline Animator* AnimatorOf(Transform* t) { return t ? t->sceneObject()->GetBehaviour<Animator>() : nullptr; }

inline void Show(GameHooks::Part part, bool on) { GameHooks::Call(GameHooks::SetShown, part, on); }

inline void PlaySound(const std::string& name) { GameHooks::Call(GameHooks::PlaySound, name); }

inline void SetStartMove(bool on) {
  if (MainObjMovement::mom) MainObjMovement::mom->setStartmove(on);
}

inline void SetMoverSpeed(float speed) {
  if (MainObjMovement::mom) MainObjMovement::mom->speed = speed;
}

inline void LogAppEvent(const std::string& name) {
  if (GameController::logAppEvent)
    GameController::logAppEvent(name);
  else
    AppEventsService::Get().LogAppEvent(name);
}

}  // namespace cm::controller
