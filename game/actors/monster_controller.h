// MonsterController: the monster director of a level with room monsters. It sorts the monsters by
// room, wakes the first room's when play starts and, at every door the player passes, stops the
// room left behind and wakes the next. Each room with monsters is a wave: won when all of the
// player's room are down at once, each knocked down since the player came in, and lost when one of
// them kills the player before that; a won wave stays won.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"
#include "game/core/registered_instance.h"

namespace tc {

class Monster;

class MonsterController : public Behaviour {
 public:
  static void Reflect(TypeBuilder<MonsterController>& t);

  // Absent in a level without monsters: test it before use.
  static inline RegisteredInstance<MonsterController> Instance;

  // The first touch of the level wakes the monsters of the first room.
  void StartGame();
  // The player handed its key in at a door and moved on to the next room.
  void PlayerMoveToNextRoom();

  // The monsters of room `room` (1 to 4), or none for any other number.
  const std::vector<Ref<Monster>>* RoomMonsters(std::int32_t room) const;

  // A monster's blow has started the player's fall.
  void PlayerCaughtBy(Monster& monster);
  // The monster whose blow killed the player, if one did.
  Monster* PlayerCatcher() const { return _playerCatcher.Get(); }
  // The level is lost: when a monster's kill lost it, the wave-lost panel opens `delay` seconds
  // from now in place of the lose screen, and this says true.
  bool ShowWaveLoseInsteadOfLoseScreen(float delay);

  // Money in the chest of a won wave, per monster of its room.
  static constexpr std::int32_t kChestPerMonster = 10;

  std::vector<Ref<Monster>> FirstRoomMonsters;
  std::vector<Ref<Monster>> SecondRoomMonsters;
  std::vector<Ref<Monster>> ThirdRoomMonsters;
  std::vector<Ref<Monster>> FourthRoomMonsters;

 protected:
  void Awake() override;
  void Update() override;

 private:
  static constexpr size_t kRooms = 4;

  std::vector<Ref<Monster>>* MutableRoomMonsters(std::int32_t room);
  static void StartRoom(const std::vector<Ref<Monster>>& monsters);
  static void StopRoom(const std::vector<Ref<Monster>>& monsters);
  // Are all monsters of the player's room down, for the first time there?
  void CheckWaveWon();
  void ShowWaveLosePanel();

  std::vector<Ref<Monster>> _allMonsters;
  // Are all monsters of `room` down, each hit since the player came into the room?
  bool AllDownSinceEntry(std::int32_t room) const;
  void EnterRoom(std::int32_t room);

  std::array<bool, kRooms> _wonRooms{};
  // Game time at which the player came into each room.
  std::array<double, kRooms> _roomEnteredAt{};
  Ref<Monster> _playerCatcher;
  bool _waveLost = false;
};

}  // namespace tc
