// Audio: clips made from recipes, and sources whose one-shots reach the output at the right volume.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "../platform/temp_folder.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_recorder.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/runner/headless_runner.h"
#include "engine/scene/load_error.h"

namespace tc {
namespace {

// Follows a sound from its JSON recipe to the output. The first tests call the synthesiser
// directly with parsed text, checking length, loudness, repeatability and the messages bad recipes
// give. The later ones go through a headless engine: the library finds clips by file name, scenes
// refer to them by that name, and a recorder stands in for the output so that each one-shot's
// volume, source and frame can be read back. Files must be written before the runner call that
// reads them.
nlohmann::json Recipe(const char* text) { return nlohmann::json::parse(text); }

TEST(AudioClipRecipe, SynthesisesTheAskedLengthRepeatablyWithinFullScale) {
  // Both layers ask for a volume of 3, well above full scale, so the peak check below fails unless
  // the sum is limited.
  auto recipe = Recipe(R"({"duration": 0.5, "sampleRate": 8000, "seed": 3, "layers": [
      {"wave": "noise", "frequency": [3000, 500], "volume": 3, "decay": 0.1},
      {"wave": "sine", "start": 0.25, "frequency": 440, "volume": 3}]})");
  AudioClip clip = AudioClipLibrary::Synthesize(recipe, "Test", "test.json");
  // 0.5 s at 8000 samples a second.
  ASSERT_EQ(clip.Samples().size(), 4000u);
  EXPECT_DOUBLE_EQ(clip.Length(), 0.5);
  // The same recipe and seed must give the same noise, sample for sample.
  EXPECT_EQ(clip.Samples(), AudioClipLibrary::Synthesize(recipe, "Test", "test.json").Samples());
  float loudest = 0;
  for (float sample : clip.Samples()) loudest = std::max(loudest, std::abs(sample));
  EXPECT_LE(loudest, 1.0f);
  EXPECT_GT(loudest, 0.5f);
  // The second layer starts half way: before it only the decaying noise sounds.
  float early = 0;
  // Samples 1800 to 1999 cover 0.225 s to 0.25 s; the sine starts at 0.25 * 8000 = 2000.
  for (size_t i = 1800; i < 2000; ++i) early = std::max(early, std::abs(clip.Samples()[i]));
  EXPECT_LT(early, 0.3f);
  recipe["seed"] = 4;
  EXPECT_NE(clip.Samples(), AudioClipLibrary::Synthesize(recipe, "Test", "test.json").Samples());
}

TEST(AudioClipRecipe, BadRecipesNameTheFileAndTheFault) {
  // Each recipe is paired with a fragment its message must contain. In the "length" case the layer
  // would end at 0.05 + 0.1 = 0.15 s, past the sound's 0.1 s, and the message must also say which
  // layer is at fault.
  const std::pair<const char*, const char*> cases[] = {
      {R"([1, 2])", "a sound recipe is an object"},
      {R"({"layers": [{}]})", "\"duration\" is missing"},
      {R"({"duration": 60, "layers": [{}]})", "\"duration\" must lie between"},
      {R"({"duration": 0.1, "layers": []})", "\"layers\" is a list of at least one layer"},
      {R"({"duration": 0.1, "layers": [{"wave": "pulse"}]})", "\"wave\" is one of"},
      {R"({"duration": 0.1, "layers": [{"frequency": [100]}]})", "\"frequency\" is a number or [from, to]"},
      {R"({"duration": 0.1, "layers": [{"frequency": 0}]})", "between 1 and 20000"},
      {R"({"duration": 0.1, "layers": [{"start": 0.05, "length": 0.1}]})", "layer 0: \"length\" must lie between"},
      {R"({"duration": 0.1, "layers": [{"volume": "loud"}]})", "\"volume\" must be a number"},
      {R"({"duration": 0.1, "layers": [{"pitch": 3}]})", "unknown key 'pitch'"},
      {R"({"duration": 0.1, "loop": true, "layers": [{}]})", "unknown key 'loop'"},
  };
  for (const auto& [text, expected] : cases) {
    try {
      AudioClipLibrary::Synthesize(Recipe(text), "Bad", "sounds/Bad.json");
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining recipes
      // are still tried.
      ADD_FAILURE() << text << " was accepted";
    } catch (const LoadError& error) {
      std::string message = error.what();
      EXPECT_NE(message.find("sounds/Bad.json"), std::string::npos) << message;
      EXPECT_NE(message.find(expected), std::string::npos) << text << " gave: " << message;
    }
  }
}

TEST(AudioClipLibrary, EveryShippedSoundSynthesises) {
  HeadlessRunner runner;
  auto& library = runner.GetEngine().Module<AudioClipLibrary>();
  int count = 0;
  // The runner has default options here, so this walks the assets folder the engine itself uses
  // rather than a temporary one.
  for (const auto& entry : std::filesystem::directory_iterator(runner.Options().assetsFolder / "sounds")) {
    std::string name = entry.path().stem().string();
    SharedAudioClip clip = library.Find(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->Samples().size(), 100u) << name;
    ++count;
  }
  // Without this, an empty folder would pass, since the loop would check nothing.
  EXPECT_GT(count, 0);
  EXPECT_FALSE(library.Find("NoSuchSound"));
  // A name that leads out of the sounds folder gives no clip, just as an unknown one does.
  EXPECT_FALSE(library.Find("../scenes/Boot"));
}

// Gives each test its own assets folder with one good and one bad recipe. A test adds its scenes
// to the folder first and then builds a runner from the options, which already point there.
class AudioScene : public testing::Test {
 protected:
  void SetUp() override {
    folder.Write("sounds/Click.json", R"({"duration": 0.05, "layers": [{"frequency": 1000}]})");
    // The duration is text, so this recipe fails once something asks for it; the Good scene below
    // loads although the file lies beside Click.
    folder.Write("sounds/Broken.json", R"({"duration": "long"})");
    options.assetsFolder = folder.Path();
  }
  struct Folder : TempFolder {
    void Write(const std::string& name, const std::string& text) {
      // An ofstream does not create missing folders, so they are made first. The stream below is a
      // temporary: it closes, and so flushes, at the end of its statement, before a runner can
      // read the file.
      std::filesystem::create_directories((*this / name).parent_path());
      std::ofstream(*this / name) << text;
    }
  } folder;
  RunnerOptions options;
};

TEST_F(AudioScene, OneShotsReachTheOutputAtSourceVolumeTimesScale) {
  folder.Write("scenes/A.json",
               R"({"objects": [{"name": "Sound", "components": [{"type": "AudioSource", "_volume": 0.5}]}]})");
  HeadlessRunner runner(options);
  ASSERT_TRUE(runner.LoadScene("A"));
  Engine& engine = runner.GetEngine();
  AudioRecorder recorder;
  engine.Module<AudioSystem>().SetOutput(&recorder);
  auto* source = engine.Find("/Sound")->GetComponent<AudioSource>();
  SharedAudioClip click = engine.Module<AudioClipLibrary>().Find("Click");
  ASSERT_TRUE(click);

  runner.Step(3);
  source->PlayOneShot(click, 0.4f);
  source->PlayOneShot(click);  // the same frame: both play, overlapping
  source->PlayOneShot(nullptr);
  source->PlayOneShot(click, -2);
  // Four calls leave three records: the null clip is dropped, while the negative scale is still
  // played, at volume 0.
  ASSERT_EQ(recorder.Played().size(), 3u);
  // Source volume times scale: 0.5 * 0.4 = 0.2. The call without a scale keeps the source's 0.5.
  EXPECT_FLOAT_EQ(recorder.Played()[0].volume, 0.2f);
  EXPECT_FLOAT_EQ(recorder.Played()[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(recorder.Played()[2].volume, 0.0f);
  EXPECT_EQ(recorder.Played()[0].sourcePath, "/Sound");
  EXPECT_EQ(recorder.Played()[0].frame, 3);
  EXPECT_EQ(recorder.CountOf("Click"), 3);

  recorder.Clear();
  // A muted or disabled source sends nothing at all, unlike the negative scale above, which was
  // recorded as a silent shot. Mute is lifted again before disabling, so each is tested alone.
  source->SetMute(true);
  source->PlayOneShot(click);
  source->SetMute(false);
  source->SetEnabled(false);
  source->PlayOneShot(click);
  EXPECT_TRUE(recorder.Played().empty());
  // The recorder was declared after the runner and is destroyed first, so the audio system must
  // let go of its address before the test ends.
  engine.Module<AudioSystem>().SetOutput(nullptr);
}

TEST_F(AudioScene, ClipFieldsNameSoundsAndBadNamesStopTheLoad) {
  // A component whose reflected list of clips is filled from the names in the scene file.
  struct Holder : Component {
    static void Reflect(TypeBuilder<Holder>& t) { t.Field("_clips", &Holder::_clips); }
    std::vector<SharedAudioClip> _clips;
  };
  // The static makes registration happen once per process, even if the test is repeated. It must
  // come before the first load, because the scenes name this type.
  static const TypeInfo& registered = RegisterComponent<Holder>("AudioTestHolder");
  (void)registered;
  folder.Write(
      "scenes/Good.json",
      R"({"objects": [{"name": "H", "components": [{"type": "AudioTestHolder", "_clips": ["Click", null]}]}]})");
  folder.Write("scenes/Missing.json",
               R"({"objects": [{"name": "H", "components": [{"type": "AudioTestHolder", "_clips": ["Boom"]}]}]})");
  folder.Write("scenes/Damaged.json",
               R"({"objects": [{"name": "H", "components": [{"type": "AudioTestHolder", "_clips": ["Broken"]}]}]})");
  HeadlessRunner runner(options);
  std::string error;
  ASSERT_TRUE(runner.LoadScene("Good", &error)) << error;
  auto* holder = runner.GetEngine().Find("/H")->GetComponent<Holder>();
  ASSERT_EQ(holder->_clips.size(), 2u);
  EXPECT_EQ(holder->_clips[0]->Name(), "Click");
  // A null entry keeps its place in the list as an empty clip and is no error.
  EXPECT_FALSE(holder->_clips[1]);
  EXPECT_FALSE(runner.LoadScene("Missing", &error));
  EXPECT_NE(error.find("unknown sound 'Boom'"), std::string::npos) << error;
  EXPECT_FALSE(runner.LoadScene("Damaged", &error));
  EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
  EXPECT_NE(error.find("\"duration\" must be a number"), std::string::npos) << error;
  // Neither failed load replaced the scene that was already active.
  EXPECT_EQ(runner.GetEngine().ActiveSceneName(), "Good");
}

// Each engine of a process finds the clip a recipe made once; a recipe whose content changed under
// the same name is made afresh.
TEST_F(AudioScene, ClipsAreMadeOncePerRecipeContent) {
  // Each runner is a temporary that is gone by the end of its line, so the clip outlives the
  // engine that found it. The comparison below is of pointers: the second engine must return the
  // very same clip, not an equal one.
  SharedAudioClip first = HeadlessRunner(options).GetEngine().Module<AudioClipLibrary>().Find("Click");
  SharedAudioClip again = HeadlessRunner(options).GetEngine().Module<AudioClipLibrary>().Find("Click");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, again);

  folder.Write("sounds/Click.json", R"({"duration": 0.1, "layers": [{"frequency": 1000}]})");
  SharedAudioClip changed = HeadlessRunner(options).GetEngine().Module<AudioClipLibrary>().Find("Click");
  ASSERT_TRUE(changed);
  EXPECT_NE(changed, first);
  // The duration went from 0.05 s to 0.1 s at the same rate, so the new clip has more samples; the
  // old one is unchanged for whoever holds it.
  EXPECT_GT(changed->Samples().size(), first->Samples().size());
}

}  // namespace
}  // namespace tc
