#include "game/actors/monster_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/actors/monster.h"
#include "game/actors/player.h"
#include "game/core/trace.h"
#include "game/flow/game_controller.h"  // calls up: a wave is won only while the level is played
#include "game/ui/game_ui.h"            // calls up: a wave panel ends the steering under way
#include "game/ui/wave_panels.h"        // calls up: a won or lost wave opens its panel

namespace tc {

namespace {

constexpr size_t kRoomCapacity = 20;

}  // namespace

void MonsterController::Reflect(TypeBuilder<MonsterController>& t) {
  t.Method("StartGame", &MonsterController::StartGame)
      .Method("PlayerMoveToNextRoom", &MonsterController::PlayerMoveToNextRoom);
}

void MonsterController::Awake() {
  Instance.Register(*this);
  for (std::int32_t room = 1; room <= static_cast<std::int32_t>(kRooms); ++room) {
    MutableRoomMonsters(room)->reserve(kRoomCapacity);
  }
  // Sorted before any monster's first frame; a monster of no room 1 to 4 is never woken.
  for (Monster* monster : GetEngine().FindAll<Monster>()) {
    _allMonsters.emplace_back(*monster);
    if (auto* room = MutableRoomMonsters(monster->CurrentRoomNumber)) room->emplace_back(*monster);
  }
}

void MonsterController::StartGame() {
  EnterRoom(1);
  StartRoom(FirstRoomMonsters);
}

void MonsterController::PlayerMoveToNextRoom() {
  if (!Player::Instance) return;
  std::int32_t room = Player::Instance->Room();
  // The first room's monsters are woken by StartGame, and past the fourth there are no rooms.
  if (room < 2 || room > static_cast<std::int32_t>(kRooms)) return;
  EnterRoom(room);
  StopRoom(*RoomMonsters(room - 1));
  StartRoom(*RoomMonsters(room));
}

const std::vector<Ref<Monster>>* MonsterController::RoomMonsters(std::int32_t room) const {
  switch (room) {
    case 1:
      return &FirstRoomMonsters;
    case 2:
      return &SecondRoomMonsters;
    case 3:
      return &ThirdRoomMonsters;
    case 4:
      return &FourthRoomMonsters;
    default:
      return nullptr;
  }
}

std::vector<Ref<Monster>>* MonsterController::MutableRoomMonsters(std::int32_t room) {
  return const_cast<std::vector<Ref<Monster>>*>(std::as_const(*this).RoomMonsters(room));
}

void MonsterController::StartRoom(const std::vector<Ref<Monster>>& monsters) {
  for (const Ref<Monster>& monster : monsters) {
    if (monster) monster->StartRunToPlayer();
  }
}

void MonsterController::StopRoom(const std::vector<Ref<Monster>>& monsters) {
  for (const Ref<Monster>& monster : monsters) {
    if (monster) monster->StopPlay();
  }
}

void MonsterController::Update() { CheckWaveWon(); }

void MonsterController::EnterRoom(std::int32_t room) {
  _roomEnteredAt[static_cast<size_t>(room - 1)] = GetEngine().GetTime().time;
}

bool MonsterController::AllDownSinceEntry(std::int32_t room) const {
  // A monster knocked down through a wall before the player came is no part of the player's win.
  double entered = _roomEnteredAt[static_cast<size_t>(room - 1)];
  return std::ranges::all_of(*RoomMonsters(room), [entered](const Ref<Monster>& monster) {
    return monster && monster->State == MonsterBehaviourType::Damaged && monster->LastKnockDownTime() >= entered;
  });
}

void MonsterController::CheckWaveWon() {
  // Up to the level controller: a wave is won only while the level is played.
  GameController* controller = GameController::Instance.Get();
  Player* player = Player::Instance.Get();
  // Not while the player is knocked back: a monster's blow or a blast that downed the last
  // monster may still end the level, and a lost wave's panel would come up over the won one's.
  if (!controller || !controller->IsGame || !player || !player->IsAlive || player->IsPushed()) return;
  std::int32_t room = player->Room();
  const std::vector<Ref<Monster>>* monsters = RoomMonsters(room);
  if (!monsters || monsters->empty() || _wonRooms[static_cast<size_t>(room - 1)]) return;
  if (!AllDownSinceEntry(room)) return;
  _wonRooms[static_cast<size_t>(room - 1)] = true;
  std::int32_t reward = kChestPerMonster * static_cast<std::int32_t>(monsters->size());
  // The HUD: the wave panel catches every touch, so the steering under way ends here, not behind it.
  if (GameUI::Instance) GameUI::Instance->FinishMovePlayer();
  TraceEvent(*this, "wave", {{"result", "won"}, {"room", room}, {"reward", reward}});
  // A won wave opens its panel with the chest's reward.
  if (!WaveWinPanel::Instance) return;
  WaveWinPanel::Instance->SetReward(reward);
  WaveWinPanel::Instance->ShowWinPanel();
}

void MonsterController::PlayerCaughtBy(Monster& monster) {
  if (!_playerCatcher) _playerCatcher = Ref<Monster>(monster);
}

bool MonsterController::ShowWaveLoseInsteadOfLoseScreen(float delay) {
  if (!_playerCatcher) return false;
  std::int32_t room = Player::Instance ? Player::Instance->Room() : 0;
  // A won wave stays won: a monster that got up since loses the level, on the ordinary lose screen.
  if (room >= 1 && room <= static_cast<std::int32_t>(kRooms) && _wonRooms[static_cast<size_t>(room - 1)]) return false;
  // A level is lost once, however many times it is told so.
  if (!_waveLost) {
    _waveLost = true;
    TraceEvent(*this, "wave", {{"result", "lost"}, {"room", room}, {"reward", 0}});
    // A wave lost to a monster's blow opens its own panel in place of the lose screen.
    if (WaveLosePanel::Instance) Invoke(&MonsterController::ShowWaveLosePanel, "ShowWaveLosePanel", delay);
  }
  return static_cast<bool>(WaveLosePanel::Instance);
}

void MonsterController::ShowWaveLosePanel() {
  if (WaveLosePanel::Instance) WaveLosePanel::Instance->ShowLosePanel();
}

TC_REGISTER_COMPONENT(MonsterController);

}  // namespace tc
