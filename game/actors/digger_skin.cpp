/*
 * Keeps the player's chosen look in the store and dresses the model in it. Awake reads the choice
 * through WornLook, which checks it with Owns, and hands it to Wear, where materials, hats and
 * crown height change together. Show also goes through Wear, then starts the turning that Update
 * carries out.
 */
#include "game/actors/digger_skin.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/renderer.h"
#include "game/core/stored_keys.h"

namespace tc {

namespace {

constexpr int kFinishSkinCount = 3;

// The finish skin a look is, or -1 for the classic and for a look that is none.
int FinishSkinOf(int look) {
  int skin = look - DiggerSkin::LookOfFinishSkin(0);
  return skin >= 0 && skin < kFinishSkinCount ? skin : -1;
}

}  // namespace

int DiggerSkin::WornLook(const KeyValueStore& store) {
  // The first finish skin's stored number gives look 1, the next look 2; a number outside the
  // finish skins, or a skin not opened, ends as the classic.
  int look = LookOfFinishSkin(store.GetInt(stored_keys::kBatSkin) - stored_keys::kFirstFinishSkinBat);
  return Owns(store, look) ? look : kClassicLook;
}

bool DiggerSkin::Owns(const KeyValueStore& store, int look) {
  if (look == kClassicLook) return true;
  int skin = FinishSkinOf(look);
  return skin >= 0 && store.GetInt(stored_keys::FinishSkinOpened(skin)) != 0;
}

void DiggerSkin::StoreWornLook(KeyValueStore& store, int look) {
  int skin = FinishSkinOf(look);
  // The classic is no bat skin of the finish line: any other number reads as it.
  store.SetInt(stored_keys::kBatSkin, skin >= 0 ? stored_keys::FinishSkinBatIndex(skin) : 0);
}

void DiggerSkin::Awake() {
  Instance.Register(*this);
  // Read before Wear, which moves this same point.
  if (_crownPoint) _crownRestHeight = _crownPoint->LocalPosition().y;
  Wear(WornLook(GetEngine().Store()));
}

// The look is still negative here if Wear refused the stored one for want of a material slot.
void DiggerSkin::Start() {
  // A scene may dress the model before its first frame; wearing again costs nothing.
  if (_look < 0) Wear(kClassicLook);
}

void DiggerSkin::Wear(int look) {
  if (look < 0 || look >= LookCount()) return;
  _look = look;
  for (const Ref<Renderer>& part : _bodyParts) {
    if (part && _bodyMaterials[static_cast<size_t>(look)])
      part->SetSharedMaterial(_bodyMaterials[static_cast<size_t>(look)]);
  }
  for (size_t i = 0; i < _hats.size(); ++i) {
    if (_hats[i]) _hats[i]->SetActive(static_cast<int>(i) == look);
  }
  // Measured from the rest height, not the current one, so a low hat after a tall one lowers the
  // point again: rest 1.0 with tops 1.4, then 0.8, gives 1.4, then 1.0.
  if (_crownPoint && look < static_cast<int>(_hatTops.size())) {
    Vec3 at = _crownPoint->LocalPosition();
    _crownPoint->SetLocalPosition(Vec3(at.x, std::max(_crownRestHeight, _hatTops[static_cast<size_t>(look)]), at.z));
  }
}

void DiggerSkin::Show(int look) {
  Wear(look);
  _turning = true;
}

void DiggerSkin::Update() {
  if (!_turning) return;
  Node& node = GetNode();
  // Scaled by frame time: 90 degrees per second over 0.02 s turns 1.8 degrees.
  float degrees = _degreesPerSecond * GetEngine().GetTime().deltaTime;
  node.SetLocalRotation(node.LocalRotation() * QuatFromEuler(Vec3(0, degrees, 0)));
}

std::string DiggerSkin::LookName(int look) const {
  if (look < 0 || look >= static_cast<int>(_names.size())) return "";
  return _names[static_cast<size_t>(look)];
}

Color DiggerSkin::BodyColor(int look) const {
  if (look < 0 || look >= LookCount() || !_bodyMaterials[static_cast<size_t>(look)]) return Color(1);
  return _bodyMaterials[static_cast<size_t>(look)]->GetColor();
}

TC_REGISTER_COMPONENT(DiggerSkin);

}  // namespace tc
