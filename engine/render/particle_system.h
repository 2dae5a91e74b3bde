// ParticleSystem: an effect that emits, moves and ages particles on the CPU; the app draws them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

struct Particle {
  // World space.
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  // Colour at this moment: the start colour fading to the end colour over the lifetime.
  Color color{1};
};

class ParticleSystem : public Behaviour {
 public:
  static void Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("_playOnAwake", &ParticleSystem::_playOnAwake)
        .Field("_looping", &ParticleSystem::_looping)
        .Field("_duration", &ParticleSystem::_duration)
        .Field("_rate", &ParticleSystem::_rate)
        .Field("_burst", &ParticleSystem::_burst)
        .Field("_lifetime", &ParticleSystem::_lifetime)
        .Field("_speed", &ParticleSystem::_speed)
        .Field("_size", &ParticleSystem::_size)
        .Field("_startColor", &ParticleSystem::_startColor)
        .Field("_endColor", &ParticleSystem::_endColor)
        .Field("_gravity", &ParticleSystem::_gravity)
        .Field("_radius", &ParticleSystem::_radius)
        .Field("_maxParticles", &ParticleSystem::_maxParticles);
    t.Method("Play", &ParticleSystem::Play).Method("Stop", &ParticleSystem::Stop);
  }

  // The pool is made up front, so its size is bounded.
  std::string Validate() const;

  // Starts emitting from the beginning of the duration, with the burst; child effects play too.
  void Play();
  // Stops emitting; the particles in flight live out their lifetimes. Child effects stop too.
  void Stop();
  // Removes every particle at once.
  void Clear();
  // Emitting (a non-looping effect stops by itself when its duration is over).
  bool IsPlaying() const { return _playing; }
  // Emitting, or particles still in flight.
  bool IsAlive() const { return _playing || _count > 0; }
  // Leaves its parent, keeping its place, so the effect plays on where it is when its carrier
  // moves on or is switched off.
  void Detach();

  // Particles in flight, for drawing.
  const Particle* Particles() const { return _particles.data(); }
  int ParticleCount() const { return _count; }

  void Awake() override;
  void Update() override;

 private:
  void SizePool();
  void Emit(int count);
  void Simulate(float dt);

  bool _playOnAwake = false;
  bool _looping = false;
  // Seconds of emission for one play.
  float _duration = 1;
  // Particles per second while emitting, and emitted at once on Play.
  float _rate = 10;
  int _burst = 0;
  float _lifetime = 1;
  // Start speed, in a random direction of the upper half sphere around the node's up.
  float _speed = 2;
  float _size = 0.2f;
  Color _startColor{1};
  Color _endColor{1, 1, 1, 0};
  // Downward acceleration in units per second squared.
  float _gravity = 0;
  // Particles start within this radius of the node.
  float _radius = 0;
  int _maxParticles = 200;

  std::vector<Particle> _particles;
  int _count = 0;
  bool _playing = false;
  float _playTime = 0;
  float _emitDebt = 0;
};

}  // namespace tc
