// ParticleBurst: a fixed pool of small camera-facing quads (two-point line renderers on child
// objects) thrown out from a point or along a line, falling, slowing and fading out. Sparks draw
// as streaks along their motion, confetti as small spinning flakes. The pool is made once, on
// the first burst; bursts and frames after that allocate nothing. Its random draws come from its
// own generator, so effects never change the game's random sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/math.h"

namespace cm {

class LineRenderer;

class ParticleBurst : public BehaviourT<ParticleBurst> {
 public:
  /// Size of the pool: the most particles alive at once.
  int capacity = 48;
  /// Colours the particles pick from in turn.
  std::vector<Color> colours = std::vector<Color>(1, Color::white());
  /// Length of a flake, or of a streak per unit of speed for sparks (world units).
  float size = 0.08f;
  float width = 0.05f;
  /// Sparks streak along their velocity; otherwise particles are flakes that spin.
  bool streaks = false;
  Vector3 gravity{0, -6, 0};
  /// Linear slowing, 1/s.
  float drag = 1.5f;

  /// Throws `n` particles from `origin` at `velocity` plus a random part up to `spread` in any
  /// direction; each lives `lifetime` seconds (give or take a fifth).
  void Burst(Vector3 origin, int n, Vector3 velocity, float spread, float lifetime);
  /// Throws `n` particles from points spread evenly along the closed loop `points`.
  void BurstAlong(const std::vector<Vector3>& points, int n, float speed, float lifetime);
  /// Particles alive now.
  int alive() const;
  /// World position of particle `i` of the pool.
  Vector3 positionOf(int i) const;
  bool aliveAt(int i) const { return particles_.at(static_cast<size_t>(i)).life > 0; }

  void FrameTick() override;

 private:
  struct Particle {
    Vector3 position, velocity, axis;
    float life = 0, lifetime = 1, angle = 0, spin = 0;
    Color colour;
  };
  void MakePool();
  Particle& Next();
  float Random01();
  Vector3 RandomInBall();
  void Draw(size_t i);

  std::vector<Particle> particles_;
  std::vector<Ref<LineRenderer>> quads_;
  size_t next_ = 0;
  size_t colour_ = 0;
  uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace cm
