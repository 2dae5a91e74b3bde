#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_limits.h"

namespace tc {

std::string ParticleSystem::Validate() const {
  if (_maxParticles > kMostParticles) return "_maxParticles is at most " + std::to_string(kMostParticles);
  return {};
}

void ParticleSystem::Awake() {
  SizePool();
  if (_playOnAwake) Play();
}

void ParticleSystem::SizePool() {
  // The pool is made once so neither emitting nor stepping ever allocates.
  _particles.resize(static_cast<size_t>(std::max(0, _maxParticles)));
}

void ParticleSystem::Play() {
  // Played before its object first woke (from a scene event, say): the pool is not there yet.
  SizePool();
  _playing = true;
  _playTime = 0;
  _emitDebt = 0;
  Emit(_burst);
  // A tool's dust is played every frame it digs: the children are walked without a list.
  GetGameObject().ForEachComponentInChildren<ParticleSystem>([this](ParticleSystem* child) {
    if (child != this && !child->_playing) child->Play();
  });
}

void ParticleSystem::Stop() {
  _playing = false;
  GetGameObject().ForEachComponentInChildren<ParticleSystem>(
      [this](ParticleSystem* child) {
        if (child != this) child->_playing = false;
      },
      true);
}

void ParticleSystem::Clear() { _count = 0; }

void ParticleSystem::Detach() { GetNode().SetParent(nullptr, true); }

void ParticleSystem::Update() {
  float dt = GetEngine().GetTime().deltaTime;
  Simulate(dt);
  if (!_playing) return;
  _playTime += dt;
  _emitDebt += _rate * dt;
  int due = static_cast<int>(_emitDebt);
  _emitDebt -= static_cast<float>(due);
  Emit(due);
  if (_looping || _playTime < _duration) return;
  _playing = false;
}

void ParticleSystem::Emit(int count) {
  Random& random = GetEngine().GetRandom();
  Vec3 origin = GetNode().Position();
  Quat turn = GetNode().Rotation();
  for (int i = 0; i < count && _count < static_cast<int>(_particles.size()); ++i) {
    // A direction in the upper half sphere about the node's up, then turned with the node.
    float yaw = random.Range(0.0f, 6.2831853f);
    float rise = random.Range(0.0f, 1.0f);
    float spread = std::sqrt(std::max(0.0f, 1 - rise * rise));
    Vec3 direction = turn * Vec3(std::cos(yaw) * spread, rise, std::sin(yaw) * spread);
    Particle& particle = _particles[static_cast<size_t>(_count++)];
    particle.position = origin + direction * (_radius * random.Value());
    particle.velocity = direction * _speed;
    particle.age = 0;
    particle.lifetime = std::max(1e-3f, _lifetime);
    particle.size = _size;
    particle.color = _startColor;
  }
}

void ParticleSystem::Simulate(float dt) {
  int kept = 0;
  for (int i = 0; i < _count; ++i) {
    Particle particle = _particles[static_cast<size_t>(i)];
    particle.age += dt;
    if (particle.age >= particle.lifetime) continue;
    particle.velocity.y -= _gravity * dt;
    particle.position += particle.velocity * dt;
    float f = particle.age / particle.lifetime;
    particle.color = _startColor + (_endColor - _startColor) * f;
    _particles[static_cast<size_t>(kept++)] = particle;
  }
  _count = kept;
}

TC_REGISTER_COMPONENT(ParticleSystem);

}  // namespace tc
