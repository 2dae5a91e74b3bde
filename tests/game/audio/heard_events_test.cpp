// Every game event near the player is heard: the bot plays levels of the cycle (and a small map)
// with the music off, once with the game's sounds and once with every event's sound replaced by
// silence; seeds repeat and sounds never change the game, so the two tracks differ exactly by
// what the events added, and each event must add a clear sound just after it happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/level_session.h"
#include "engine/audio/audio_mixdown.h"
#include "engine/audio/audio_system.h"
#include "engine/core/behaviour.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/player.h"
#include "game/core/game_events.h"
#include "game/core/game_settings.h"
#include "game/flow/run_start.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

constexpr double kMaxSecondsPerLevel = 120;
// Within this distance of the player an event is heard at full volume.
constexpr float kNear = 5;

struct HeardEvent {
  std::string kind;
  double time = 0;
  float distance = 0;
};

// The trace's event with the field that tells its sound apart: "trap Bomb", "monster taunt".
std::string KindOf(const GameEvent& event) {
  std::string kind(event.name);
  for (const char* field : {"kind", "state", "result"}) {
    if (event.fields.contains(field)) kind += " " + event.fields[field].get<std::string>();
  }
  if (event.name == "pushed" && event.fields.value("who", "") == "Player") kind += " Player";
  return kind;
}

struct HeardRun {
  std::vector<float> track;
  int sampleRate = 0;
  std::vector<HeardEvent> events;
};

// Plays one level (a scene of the cycle, or a map file) with the music switched off.
HeardRun PlayAndRecord(const std::string& scene, const std::filesystem::path& assets) {
  RunnerOptions options;
  options.assetsFolder = assets;
  HeadlessRunner runner(options);
  Engine& engine = runner.GetEngine();
  engine.Module<GameSettings>().Set(Setting::Music, false);
  AudioMixdown mixdown;
  engine.Module<AudioSystem>().SetOutput(&mixdown);
  HeardRun run;
  engine.Module<GameEvents>().Subscribe([&run, &engine](const GameEvent& event) {
    float distance = 0;
    if (Player::Instance) {
      // An arrow is heard where it lands, not at its post.
      Vec3 where = event.from.GetNode().Position();
      if (event.fields.contains("landing")) where = Vec3(event.fields["landing"][0], 0, event.fields["landing"][2]);
      Vec3 apart = where - Player::Instance->GetNode().Position();
      distance = std::hypot(apart.x, apart.z);
    }
    run.events.push_back({KindOf(event), engine.GetTime().time, distance});
  });
  std::string error;
  EXPECT_TRUE(StartRun(engine, scene, &error)) << error;
  LevelSession session(runner);
  session.Play(1, kMaxSecondsPerLevel);
  engine.Module<AudioSystem>().SetOutput(nullptr);
  run.track = mixdown.Mix();
  run.sampleRate = mixdown.SampleRate();
  return run;
}

// The game's assets with every event's sound silenced: the HUD's sound manager plays a silent
// recipe for each, as many variants as before, so the variants drawn for digging stay the same.
class SilencedEventsAssets {
 public:
  explicit SilencedEventsAssets(std::filesystem::path folder) : _folder(std::move(folder)) {
    const std::filesystem::path game = RunnerOptions::DefaultAssetsFolder();
    std::filesystem::create_directories(_folder);
    std::filesystem::create_symlink(game / "materials.json", _folder / "materials.json");
    for (const char* copied : {"levels", "scenes"}) {
      std::filesystem::copy(game / copied, _folder / copied, std::filesystem::copy_options::recursive);
    }
    for (const char* copied : {"prefabs", "sounds"}) {
      std::filesystem::create_directories(_folder / copied);
      for (const auto& entry : std::filesystem::directory_iterator(game / copied)) {
        std::filesystem::create_symlink(entry.path(), _folder / copied / entry.path().filename());
      }
    }
    std::ofstream(_folder / "sounds" / "Silence.json")
        << R"({"duration": 0.5, "layers": [{"wave": "sine", "volume": 0}]})";
    nlohmann::json sound = nlohmann::json::parse(std::ifstream(game / "prefabs" / "sound_manager.json"));
    for (auto& component : sound["components"]) {
      if (component["type"] != "SoundManager") continue;
      for (auto& [field, clips] : component.items()) {
        if (IsEventSound(field)) clips = nlohmann::json::array({"Silence", "Silence"});
      }
    }
    std::filesystem::remove(_folder / "prefabs" / "sound_manager.json");
    std::ofstream(_folder / "prefabs" / "sound_manager.json") << sound.dump(1);
  }
  const std::filesystem::path& Path() const { return _folder; }

 private:
  // Everything but digging, the click and the win screen's fanfare.
  static bool IsEventSound(const std::string& field) {
    for (const char* kept : {"Chop", "Crack", "_buttonClick", "_win", "_type"}) {
      if (field.find(kept) != std::string::npos) return false;
    }
    return field.starts_with("_") && field != "_hearingDistance" && field != "_fullVolumeDistance" &&
           field != "_chopInterval";
  }
  std::filesystem::path _folder;
};

// How loud what the event added is, just after it: the difference of the two tracks.
constexpr double kHeardAfter = 0.35;
constexpr double kClearlyHeard = 0.03;

double AddedLevel(const HeardRun& heard, const HeardRun& silenced, double time) {
  auto first = static_cast<size_t>(time * heard.sampleRate);
  auto last = std::min(
      {heard.track.size(), silenced.track.size(), static_cast<size_t>((time + kHeardAfter) * heard.sampleRate)});
  if (last <= first) return 0;
  double sum = 0;
  for (size_t i = first; i < last; ++i) {
    double added = heard.track[i] - silenced.track[i];
    sum += added * added;
  }
  return std::sqrt(sum / static_cast<double>(last - first));
}

// Small maps for what the cycle's levels do not bring near the player for sure: a buried frost
// trap and a buried rocket in the only way to the crown, a rival far stronger than the player beside the crown, a
// monster in the player's room, and an archer post covering the way.
const std::map<std::string, std::string> kMaps = {
    {"FrostOnTheWay", "map:\n#####\n#_C_#\n##.##\n##F##\n##.##\n##.##\n#_P_#\n#####\n"},
    {"RocketOnTheWay", "map:\n#####\n#_C_#\n##.##\n##X##\n##.##\n##.##\n#_P_#\n#####\n"},
    {"RivalTakesTheCrown",
     "rivals: 9\nmap:\n#########\n#___C___#\n#.......#\n#.......#\n#.......#\n#.......#\n#__RP___#\n"
     "#########\n"},
    {"MonsterBeside", "map:\n#######\n#__C__#\n#.....#\n#.....#\n#_M___#\n#.....#\n#__P__#\n#######\n"},
    {"ArcherOnTheWay",
     "archer: range 8 period 1\nmap:\n#######\n#__C__#\n#.....#\n#A....#\n#.....#\n#.....#\n#__P__#\n"
     "#######\n"},
};

struct HeardCase {
  const char* kind;
  // A level of the cycle where the bot meets it near the player, or one of the maps above.
  const char* level;
};

const HeardCase kHeardCases[] = {
    {"trap Bomb", "MonsterDen"},
    {"trap Frost", "FrostOnTheWay"},
    {"trap Light", "LampLight"},
    {"trap Rocket", "RocketOnTheWay"},
    {"rocket", "RocketRidge"},
    {"booster", "ToolShed"},
    {"upgrade", "GrandCrown"},
    {"key", "ToolShed"},
    {"door", "ToolShed"},
    {"monster taunt", "MonsterBeside"},
    {"monster hunt", "MonsterBeside"},
    {"fight", "FirstRace"},
    {"arrow", "ArcherOnTheWay"},
    {"wave won", "MonsterDen"},
    {"end lost", "RivalTakesTheCrown"},
};

// Events the player hears wherever they happen: the wave's outcome and the level's.
bool HeardEverywhere(const std::string& kind) { return kind.starts_with("wave") || kind.starts_with("end"); }

TEST(HeardEvents, EachKindOfEventNearThePlayerAddsAClearSoundToTheRecordedTrack) {
  const std::filesystem::path game = RunnerOptions::DefaultAssetsFolder();
  TempFolder folder;
  SilencedEventsAssets silenced(folder / "silenced");
  for (const auto& [name, text] : kMaps) std::ofstream(folder / (name + ".level")) << text;
  std::map<std::string, std::pair<HeardRun, HeardRun>> runs;
  for (const HeardCase& heard : kHeardCases) {
    std::string level = heard.level;
    std::string scene = kMaps.contains(level) ? (folder / (level + ".level")).string() : level;
    if (!runs.contains(level)) runs[level] = {PlayAndRecord(scene, game), PlayAndRecord(scene, silenced.Path())};
    const auto& [run, quiet] = runs[level];
    ASSERT_EQ(run.events.size(), quiet.events.size()) << "sounds changed how " << level << " played";
    auto near = std::find_if(run.events.begin(), run.events.end(), [&heard](const HeardEvent& event) {
      return event.kind == heard.kind && (HeardEverywhere(event.kind) || event.distance <= kNear);
    });
    ASSERT_NE(near, run.events.end()) << "no " << heard.kind << " near the player in " << level;
    EXPECT_GT(AddedLevel(run, quiet, near->time), kClearlyHeard)
        << heard.kind << " at " << near->time << " s in " << level;
  }
}

}  // namespace
}  // namespace tc
