// DiggerSkin: the digger's looks — the classic one and the three the win screen hands out, each a
// body colour and a hat of its own — and which one the player wears, kept in the store.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/reflection.h"
#include "game/core/registered_instance.h"

namespace tc {

class KeyValueStore;

class DiggerSkin : public Behaviour {
 public:
  static void Reflect(TypeBuilder<DiggerSkin>& t) {
    t.Field("_bodyParts", &DiggerSkin::_bodyParts)
        .Field("_bodyMaterials", &DiggerSkin::_bodyMaterials)
        .Field("_hats", &DiggerSkin::_hats)
        .Field("_names", &DiggerSkin::_names)
        .Field("_crownPoint", &DiggerSkin::_crownPoint)
        .Field("_hatTops", &DiggerSkin::_hatTops)
        .Field("_degreesPerSecond", &DiggerSkin::_degreesPerSecond);
  }

  // The player's model; looks are by number: 0 the classic, then one per skin of the win screen.
  static inline RegisteredInstance<DiggerSkin> Instance;
  static constexpr int kClassicLook = 0;
  static int LookOfFinishSkin(int skinIndex) { return skinIndex + 1; }

  // The look the player wears: the stored choice when the player owns it, else the classic.
  static int WornLook(const KeyValueStore& store);
  static bool Owns(const KeyValueStore& store, int look);
  // Stores `look` as worn from the next level on.
  static void StoreWornLook(KeyValueStore& store, int look);

  int LookCount() const { return static_cast<int>(_bodyMaterials.size()); }
  // Dresses the model; a look it does not have leaves it as it is.
  void Wear(int look);
  // Dresses the model in `look` for show, turning on the spot.
  void Show(int look);
  int Look() const { return _look; }
  std::string LookName(int look) const;
  // The body colour of a look, for pictures of it; white for a look it does not have.
  Color BodyColor(int look) const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::vector<Ref<Renderer>> _bodyParts;
  std::vector<SharedMaterial> _bodyMaterials;
  std::vector<Ref<GameObject>> _hats;
  std::vector<std::string> _names;
  // Where a taken crown sits, raised to the top of each look's hat so the hat shows under it.
  Ref<Node> _crownPoint;
  std::vector<float> _hatTops;
  float _crownRestHeight = 0;
  float _degreesPerSecond = 90;

  int _look = -1;
  bool _turning = false;
};

}  // namespace tc
