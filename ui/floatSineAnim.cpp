/*
 * Computes each position afresh from the start position and real time, so nothing accumulates, and
 * a move made elsewhere is overwritten next frame.
 */
#include "ui/floatSineAnim.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace cm {

void floatSineAnim::Start() {
  startPos = transform()->position();
  offset = Random::Range(0.0f, 1.0f) * 1000.0f;
}

void floatSineAnim::FrameTick() {
  transform()->setPosition({startPos.x, startPos.y + std::sin(Time::realtimeSinceStartup() + offset), startPos.z});
}

}  // namespace cm
