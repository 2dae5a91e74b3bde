// The mixdown: one-shots laid on one track at their game time, and its 16-bit WAV file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "../platform/temp_folder.h"
#include "engine/audio/audio_mixdown.h"

namespace tc {
namespace {

// Checks how one-shots are summed into a single track and how that track becomes a 16-bit WAV
// file. Both tests build clips from raw samples, so the expected values can be worked out by hand,
// and queue them with Play before asking the mixdown for its result. Shot sets just the clip, the
// time in seconds and the volume.
OneShot Shot(const SharedAudioClip& clip, double time, float volume) {
  OneShot shot;
  shot.clip = clip;
  shot.time = time;
  shot.volume = volume;
  return shot;
}

TEST(AudioMixdown, LaysEachSoundAtItsGameTimeAtItsVolumeAndOverlapsAddUpToFullScale) {
  auto clip = std::make_shared<const AudioClip>("Beep", 1000, std::vector<float>(100, 0.6f));
  AudioMixdown mixdown(1000);
  mixdown.Play(Shot(clip, 0.5, 1));
  mixdown.Play(Shot(clip, 0.55, 0.5f));
  mixdown.Play(Shot(clip, 2.0, 0));
  std::vector<float> track = mixdown.Mix();
  // The second shot starts at sample 550 and lasts 100, so the track ends at 650; the silent shot
  // at 2.0 s does not lengthen it.
  ASSERT_EQ(track.size(), 650u);
  EXPECT_FLOAT_EQ(track[499], 0);
  EXPECT_FLOAT_EQ(track[500], 0.6f);
  // Both shots sound here: 0.6 + 0.6 * 0.5 = 0.9.
  EXPECT_FLOAT_EQ(track[560], 0.9f);
  EXPECT_FLOAT_EQ(track[620], 0.3f);

  // A clip at twice the track's rate takes half as many samples.
  AudioMixdown loud(500);
  loud.Play(Shot(clip, 0, 1));
  loud.Play(Shot(clip, 0, 1));
  std::vector<float> clamped = loud.Mix();
  EXPECT_EQ(clamped.size(), 50u);
  // 0.6 + 0.6 would be 1.2, which is held at full scale.
  EXPECT_FLOAT_EQ(clamped[10], 1.0f);
}

TEST(AudioMixdown, WritesAMono16BitWaveFileOrSaysWhyNot) {
  TempFolder folder;
  auto clip = std::make_shared<const AudioClip>("Beep", 8000, std::vector<float>{0.5f, -1.0f, 1.0f});
  AudioMixdown mixdown(8000);
  mixdown.Play(Shot(clip, 0, 1));
  std::string error;
  ASSERT_TRUE(mixdown.WriteWav(folder / "run.wav", &error)) << error;
  std::ifstream in(folder / "run.wav", std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 44u + 6u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  // WAV stores the low byte first; the cast to 16 bits brings back the sign.
  auto word = [&](size_t at) { return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)); };
  EXPECT_EQ(word(22), 1);      // mono
  EXPECT_EQ(word(34), 16);     // bits per sample
  // 0.5 * 32767 is 16383.5, rounded up.
  EXPECT_EQ(word(44), 16384);  // 0.5 of full scale
  EXPECT_EQ(word(46), -32767);
  EXPECT_EQ(word(48), 32767);

  EXPECT_FALSE(mixdown.WriteWav(folder / "missing" / "run.wav", &error));
  EXPECT_NE(error.find("cannot write the sound to"), std::string::npos);
}

}  // namespace
}  // namespace tc
