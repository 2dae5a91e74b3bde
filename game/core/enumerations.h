// Enumerations shared across the game, stored as 32-bit integers, with the names scenes use.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/field_codec.h"

namespace tc {

// The public State of the player and of a rival.
enum class States : std::int32_t { Idle = 0, Walk = 1, Cut = 2, Fight = 3, Die = 4, Win = 5 };
// A trap's kind, and the kind of damage it deals.
enum class TrapTypes : std::int32_t { Frost = 0, Light = 1, Bomb = 2, Rocket = 3 };
// The public Type of a rival: what it is busy with.
enum class EnemyBehaviourTypes : std::int32_t {
  Idle = 0,
  GoToTrap = 1,
  GoToBooster = 2,
  GoToUpgrade = 3,
  GoToAttack = 4,
  Die = 5,
};
// The public State of a room monster.
enum class MonsterBehaviourType : std::int32_t { Idle = 0, Taunt = 1, Hunt = 2, Attack = 3, Damaged = 4, Death = 5 };
// The camera rig's state; its name is the switch-animator state that is played. Lose frames the
// digger above the lose screen's panel.
enum class CameraStates : std::int32_t { Play = 0, Fight = 1, Finish = 2, Lose = 3 };
// The level's ground kind; its number indexes every per-ground-kind array (tools, effects, materials).
enum class TerrainType : std::int32_t { Sand = 0, Grass = 1, Dirt = 2, Stone = 3 };

template <class E>
using EnumNameList = std::vector<std::pair<std::string_view, E>>;

template <>
struct EnumNames<States> {
  static const EnumNameList<States>& List() {
    static const EnumNameList<States> list{{"Idle", States::Idle},   {"Walk", States::Walk}, {"Cut", States::Cut},
                                           {"Fight", States::Fight}, {"Die", States::Die},   {"Win", States::Win}};
    return list;
  }
};

template <>
struct EnumNames<TrapTypes> {
  static const EnumNameList<TrapTypes>& List() {
    static const EnumNameList<TrapTypes> list{{"Frost", TrapTypes::Frost},
                                              {"Light", TrapTypes::Light},
                                              {"Bomb", TrapTypes::Bomb},
                                              {"Rocket", TrapTypes::Rocket}};
    return list;
  }
};

template <>
struct EnumNames<EnemyBehaviourTypes> {
  static const EnumNameList<EnemyBehaviourTypes>& List() {
    using T = EnemyBehaviourTypes;
    static const EnumNameList<T> list{{"Idle", T::Idle},
                                      {"GoToTrap", T::GoToTrap},
                                      {"GoToBooster", T::GoToBooster},
                                      {"GoToUpgrade", T::GoToUpgrade},
                                      {"GoToAttack", T::GoToAttack},
                                      {"Die", T::Die}};
    return list;
  }
};

template <>
struct EnumNames<MonsterBehaviourType> {
  static const EnumNameList<MonsterBehaviourType>& List() {
    using T = MonsterBehaviourType;
    static const EnumNameList<T> list{{"Idle", T::Idle},     {"Taunt", T::Taunt},     {"Hunt", T::Hunt},
                                      {"Attack", T::Attack}, {"Damaged", T::Damaged}, {"Death", T::Death}};
    return list;
  }
};

template <>
struct EnumNames<CameraStates> {
  static const EnumNameList<CameraStates>& List() {
    static const EnumNameList<CameraStates> list{{"Play", CameraStates::Play},
                                                 {"Fight", CameraStates::Fight},
                                                 {"Finish", CameraStates::Finish},
                                                 {"Lose", CameraStates::Lose}};
    return list;
  }
};

template <>
struct EnumNames<TerrainType> {
  static const EnumNameList<TerrainType>& List() {
    static const EnumNameList<TerrainType> list{{"Sand", TerrainType::Sand},
                                                {"Grass", TerrainType::Grass},
                                                {"Dirt", TerrainType::Dirt},
                                                {"Stone", TerrainType::Stone}};
    return list;
  }
};

// The value's name ("Fight" for CameraStates::Fight), or empty for a value outside the list.
template <class E>
std::string_view EnumName(E value) {
  for (const auto& [name, entry] : EnumNames<E>::List()) {
    if (entry == value) return name;
  }
  return {};
}

}  // namespace tc
