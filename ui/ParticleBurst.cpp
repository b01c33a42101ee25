/*
 * Simulates short-lived particles in a ring of reused slots and draws them. Burst fills slots
 * through Next, and BurstAlong turns a closed outline into many one-particle bursts. FrameTick
 * then ages and moves the live slots and passes each slot to Draw, which updates the line renderer
 * of the same index. Positions and velocities are held in this object's frame and go back to world
 * space only when drawn or asked for.
 */
#include "ui/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"

namespace cm {

void ParticleBurst::MakePool() {
  // A filled quads_ means the pool exists, so changing capacity or width after the first burst has
  // no effect. With a capacity of zero or less the pool stays empty, which Burst and FrameTick
  // check for.
  if (!quads_.empty() || capacity <= 0) return;
  particles_.resize(static_cast<size_t>(capacity));
  quads_.reserve(particles_.size());
  for (size_t i = 0; i < particles_.size(); ++i) {
    SceneObject* o = SceneObject::Create("Particle", transform());
    o->layer = sceneObject()->layer;
    LineRenderer* lr = o->AddBehaviour<LineRenderer>();
    lr->useWorldSpace = true;
    lr->setPositionCount(2);
    lr->setWidth(width);
    lr->setEnabled(false);
    quads_.emplace_back(lr);
  }
}

float ParticleBurst::Random01() {
  seed_ = seed_ * 1664525u + 1013904223u;
  // The upper 24 bits over 2^24 fit a float exactly, so the result lies in [0, 1) and never rounds
  // up to 1.
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

// Draws points in the enclosing cube until one falls inside the unit ball, which keeps directions
// even; about half the draws succeed.
Vector3 ParticleBurst::RandomInBall() {
  for (;;) {
    Vector3 v(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
    if (v.sqrMagnitude() <= 1) return v;
  }
}

ParticleBurst::Particle& ParticleBurst::Next() {
  // The oldest slot is reused when every particle is alive.
  Particle& p = particles_[next_];
  // The modulo needs a non-empty pool, which Burst makes sure of. A burst larger than the pool
  // overwrites its own first particles.
  next_ = (next_ + 1) % particles_.size();
  return p;
}

void ParticleBurst::Burst(Vector3 origin, int n, Vector3 velocity, float spread, float lifetime) {
  MakePool();
  if (particles_.empty()) return;
  for (int k = 0; k < n; ++k) {
    Particle& p = Next();
    // Kept in this object's frame, so a burst rides along with what carries it (the block).
    p.position = transform()->WorldToLocal(origin);
    p.velocity = transform()->InverseTransformDirection(velocity + RandomInBall() * spread);
    p.axis = RandomInBall().normalized();
    // A draw at the very centre has no direction, so up stands in and the flake still has an axis
    // to turn about.
    if (p.axis == Vector3::zero()) p.axis = Vector3::up();
    // Angle and spin are in radians (a full turn here, up to 14 per second either way); Draw
    // converts to degrees.
    p.angle = Random01() * 6.2831853f;
    p.spin = (Random01() * 2 - 1) * 14.0f;
    p.lifetime = lifetime * (0.8f + 0.4f * Random01());
    p.life = p.lifetime;
    p.colour = colours.empty() ? Color::white() : colours[colour_++ % colours.size()];
  }
}

void ParticleBurst::BurstAlong(const std::vector<Vector3>& points, int n, float speed, float lifetime) {
  if (points.size() < 2 || n <= 0) return;
  float total = 0;
  for (size_t i = 0; i < points.size(); ++i) total += Vector3::Distance(points[i], points[(i + 1) % points.size()]);
  // Written as a negation so that a NaN length is turned away along with a loop whose points all
  // coincide.
  if (!(total > 0)) return;
  Vector3 centre;
  for (const Vector3& q : points) centre += q;
  centre = centre / static_cast<float>(points.size());
  // Each particle gets its own stretch of the loop and a random place in it: with a length of 8
  // and n = 4, k = 1 lands between 2 and 4.
  for (int k = 0; k < n; ++k) {
    // Walk to distance d round the loop.
    float d = total * (static_cast<float>(k) + Random01()) / static_cast<float>(n);
    size_t i = 0;
    float seg = Vector3::Distance(points[0], points[1 % points.size()]);
    // The index bound keeps the walk on the closing segment if rounding leaves d a little past the
    // end.
    while (d > seg && i + 1 < points.size()) {
      d -= seg;
      ++i;
      seg = Vector3::Distance(points[i], points[(i + 1) % points.size()]);
    }
    const Vector3 a = points[i], b = points[(i + 1) % points.size()];
    const Vector3 at = seg > 0 ? a + (b - a) * (d / seg) : a;
    const Vector3 out = (at - centre).normalized();
    Burst(at, 1, out * speed, speed * 0.6f, lifetime);
  }
}

Vector3 ParticleBurst::positionOf(int i) const {
  return transform()->LocalToWorld(particles_.at(static_cast<size_t>(i)).position);
}

int ParticleBurst::alive() const {
  return static_cast<int>(std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.life > 0; }));
}

void ParticleBurst::Draw(size_t i) {
  LineRenderer* lr = quads_[i].get();
  if (!lr) return;
  const Particle& p = particles_[i];
  if (p.life <= 0) {
    if (lr->enabled()) lr->setEnabled(false);
    return;
  }
  Vector3 half;
  if (streaks) {
    // Half the streak goes to either side of the particle: speed 5 at size 0.08 gives a streak 0.4
    // long.
    half = p.velocity * (size * 0.5f);
  } else {
    // A flake turning about its own axis: its long side sweeps round, so it flickers as it falls.
    const Quaternion q = Quaternion::AngleAxis(p.angle * Rad2Deg, p.axis);
    half = (q * Vector3::right()) * (size * 0.5f);
  }
  const Transform* t = transform();
  lr->SetPosition(0, t->LocalToWorld(p.position - half));
  lr->SetPosition(1, t->LocalToWorld(p.position + half));
  Color c = p.colour;
  // Full colour for most of the life, then a quick fade.
  c.a *= std::clamp(p.life / (0.35f * p.lifetime), 0.0f, 1.0f);
  lr->startColor = lr->endColor = c;
  if (!lr->enabled()) lr->setEnabled(true);
}

void ParticleBurst::FrameTick() {
  if (particles_.empty()) return;
  const float dt = Time::deltaTime();
  // Dividing by 1 + drag * dt keeps the factor between 0 and 1 however long the frame, so drag
  // can't reverse the motion.
  const float slow = 1.0f / (1.0f + drag * dt);
  // Turned into the local frame every frame, so particles keep falling along world gravity while
  // the carrier rotates.
  const Vector3 fall = transform()->InverseTransformDirection(gravity);
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    if (p.life > 0) {
      p.life -= dt;
      p.velocity = (p.velocity + fall * dt) * slow;
      p.position += p.velocity * dt;
      p.angle += p.spin * dt;
    }
    // Dead slots are drawn too, because Draw is what switches off the line of a particle that has
    // just expired.
    Draw(i);
  }
}

}  // namespace cm
