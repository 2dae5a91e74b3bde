/*
 * Keeps an animator's state as plain data: parameters found by name, a list of layer weights, and
 * the current state with its clock. Getters search without adding anything, while setters go
 * through FindOrAdd, so a parameter comes into being on its first write. Play restarts the clock
 * that Update then advances by scaled frame time.
 */
#include "engine/anim/animator.h"

#include "engine/core/engine.h"

namespace tc {

// The reference points into the vector and a later add may move the elements, so the setters write
// through it at once and never keep it.
Animator::Parameter& Animator::FindOrAdd(std::string_view name) {
  for (Parameter& parameter : _parameters) {
    if (parameter.name == name) return parameter;
  }
  _parameters.push_back(Parameter{std::string(name)});
  return _parameters.back();
}

// The pointer is good only until the next parameter is added.
const Animator::Parameter* Animator::Find(std::string_view name) const {
  for (const Parameter& parameter : _parameters) {
    if (parameter.name == name) return &parameter;
  }
  return nullptr;
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* parameter = Find(name);
  return parameter && parameter->boolValue;
}

void Animator::SetBool(std::string_view name, bool value) { FindOrAdd(name).boolValue = value; }

int Animator::GetInteger(std::string_view name) const {
  const Parameter* parameter = Find(name);
  return parameter ? parameter->intValue : 0;
}

void Animator::SetInteger(std::string_view name, int value) { FindOrAdd(name).intValue = value; }

float Animator::GetFloat(std::string_view name) const {
  const Parameter* parameter = Find(name);
  return parameter ? parameter->floatValue : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) { FindOrAdd(name).floatValue = value; }

namespace {

float DefaultLayerWeight(size_t layer) { return layer == 0 ? 1.0f : 0.0f; }

}  // namespace

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0) return 0.0f;
  auto index = static_cast<size_t>(layer);
  return index < _layerWeights.size() ? _layerWeights[index] : DefaultLayerWeight(index);
}

// Setting layer 2 to 0.5 on the initial list {1} gives {1, 0, 0.5}.
void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0) return;
  auto index = static_cast<size_t>(layer);
  // Layers passed over on the way read as they did before: the base layer keeps its 1.
  while (_layerWeights.size() <= index) _layerWeights.push_back(DefaultLayerWeight(_layerWeights.size()));
  _layerWeights[index] = weight;
}

void Animator::Play(std::string_view stateName) {
  _state = std::string(stateName);
  _stateTime = 0;
  ++_playCount;
}

void Animator::Update() { _stateTime += GetEngine().GetTime().deltaTime * _speed; }

TC_REGISTER_COMPONENT(Animator);

}  // namespace tc
