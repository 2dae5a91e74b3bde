/*
 * Checks the seeded generator at three levels: its raw 64-bit output, its mapping to integer
 * ranges, and its mapping to float ranges and the unit interval. Each test builds its own Random
 * from fixed seeds, so the statistical checks give the same verdict on every run instead of
 * failing now and then. The argument types pick the Range overload: integer ranges leave out the
 * upper bound, float ranges include both ends. Parameterised suites run the same checks over
 * ordinary spans and over spans at the limits of the type.
 */
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <vector>

namespace tc {
namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Pinned outputs: a recorded run must replay the same on every build, so neither the generator
// nor the mapping to ranges may change unnoticed.
TEST(Random, SequenceForASeedIsPinned) {
  Random zero(0);
  EXPECT_EQ(zero.NextBits(), 0x99ec5f36cb75f2b4ull);
  EXPECT_EQ(zero.NextBits(), 0xbf6e1f784956452aull);
  EXPECT_EQ(zero.NextBits(), 0x1a5f849d4933e6e0ull);

  Random other(20240601);
  EXPECT_EQ(other.NextBits(), 0x59761096949c683dull);

  Random ints(7);
  std::vector<std::int32_t> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(ints.Range(0, 10));
  EXPECT_EQ(drawn, (std::vector<std::int32_t>{4, 4, 8, 4, 4}));

  Random unit(7);
  EXPECT_EQ(unit.Value(), 0.7005764842033386f);
  EXPECT_EQ(unit.Value(), 0.2787512242794037f);

  // With the same seed the float range is Value stretched over the span: -2 + 4 * 0.70057648 =
  // 0.80230594. The integer draws are not made that way, since seed 7 gives 4 first, not 7.
  Random floats(7);
  EXPECT_EQ(floats.Range(-2.0f, 2.0f), 0.8023059368133545f);
  EXPECT_EQ(floats.Range(-2.0f, 2.0f), -0.8849951028823853f);
}

TEST(Random, SameSeedRepeatsAndOtherSeedsDiffer) {
  auto draw = [](std::uint64_t seed) {
    Random random(seed);
    std::vector<double> values;
    for (int i = 0; i < 50; ++i) {
      // Mixing the three kinds of draw checks that they advance one shared state repeatably. A
      // double holds any int32 and any float exactly, so comparing the lists loses nothing.
      values.push_back(random.Range(-100, 100));
      values.push_back(random.Range(-1.0f, 1.0f));
      values.push_back(random.Value());
    }
    return values;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

struct IntRangeCase {
  std::int32_t min;
  std::int32_t max;
  friend std::ostream& operator<<(std::ostream& out, const IntRangeCase& c) {
    return out << "[" << c.min << ", " << c.max << ")";
  }
};

class RandomIntRange : public testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, ReachesEveryValueButNeverTheUpperBound) {
  auto [min, max] = GetParam();
  Random random(99);
  std::map<std::int32_t, int> seen;
  // The widest span here has 7 values, so the chance of 2000 even draws missing one is negligible.
  for (int i = 0; i < 2000; ++i) ++seen[random.Range(min, max)];

  EXPECT_EQ(seen.begin()->first, min);
  EXPECT_EQ(seen.rbegin()->first, max - 1);
  // Widened before subtracting so that no span can overflow. With both ends already checked, a
  // count equal to the span means no gaps: for [-3, 4) that is 7 values.
  EXPECT_EQ(std::int64_t(seen.size()), std::int64_t(max) - min);
}

INSTANTIATE_TEST_SUITE_P(Spans, RandomIntRange,
                         testing::Values(IntRangeCase{0, 1}, IntRangeCase{1, 3}, IntRangeCase{-3, 4},
                                         IntRangeCase{kIntMax - 2, kIntMax}, IntRangeCase{kIntMin, kIntMin + 3}));

TEST(Random, IntRangeWithMaxNotAboveMinGivesMin) {
  Random random(5);
  // The last pair would overflow a 32-bit max - min, so the order of the bounds has to be settled
  // without that subtraction.
  for (auto [min, max] : {IntRangeCase{5, 5}, IntRangeCase{5, -3}, IntRangeCase{kIntMax, kIntMin}})
    EXPECT_EQ(random.Range(min, max), min) << IntRangeCase{min, max};
}

TEST(Random, FullIntRangeStaysInsideAndCoversBothHalves) {
  Random random(11);
  int negative = 0;
  for (int i = 0; i < 1000; ++i) {
    // The span is 2^32 - 1, too wide for a signed 32-bit integer.
    std::int32_t value = random.Range(kIntMin, kIntMax);
    ASSERT_LT(value, kIntMax);
    negative += value < 0;
  }
  // About 500 of 1000 draws should be negative, with a standard deviation near 16, so these limits
  // leave wide room.
  EXPECT_GT(negative, 400);
  EXPECT_LT(negative, 600);
}

TEST(Random, IntValuesAreEquallyLikely) {
  Random random(2024);
  constexpr int draws = 60000;
  std::map<std::int32_t, int> counts;
  for (int i = 0; i < draws; ++i) ++counts[random.Range(0, 6)];
  // 10000 draws are expected per value and 500 either way are allowed, over five times the
  // standard deviation of about 91.
  for (auto [value, count] : counts) EXPECT_NEAR(count, draws / 6, draws / 6 / 20) << "value " << value;
}

struct FloatRangeCase {
  float min;
  float max;
  friend std::ostream& operator<<(std::ostream& out, const FloatRangeCase& c) {
    return out << "[" << c.min << ", " << c.max << "]";
  }
};

class RandomFloatRange : public testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRange, StaysWithinBothEndsAndSpreadsToThem) {
  auto [min, max] = GetParam();
  float low = std::min(min, max);
  float high = std::max(min, max);
  Random random(3);
  // Starting each extreme at the opposite end lets the first draw replace both.
  float lowest = high;
  float highest = low;
  for (int i = 0; i < 5000; ++i) {
    float value = random.Range(min, max);
    // From the lowest float to the highest, max - min overflows to infinity in float arithmetic,
    // which this check would expose.
    ASSERT_TRUE(std::isfinite(value));
    ASSERT_GE(value, low);
    ASSERT_LE(value, high);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // Both ends are included; with this many draws the extremes come close to them.
  double width = double(high) - double(low);
  // Measured in double because the widest span does not fit a float. For -0.2 to 0.2 the lowest
  // draw must come within 0.004 of the end.
  EXPECT_LT(double(lowest) - low, width * 0.01);
  EXPECT_LT(high - double(highest), width * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Spans, RandomFloatRange,
                         testing::Values(FloatRangeCase{-0.2f, 0.2f}, FloatRangeCase{1.8f, 2.2f},
                                         FloatRangeCase{2.0f, -1.0f},  // reversed ends still bound the draw
                                         FloatRangeCase{-std::numeric_limits<float>::max(),
                                                        std::numeric_limits<float>::max()}));

TEST(Random, FloatRangeOfOnePointGivesThatPoint) {
  Random random(8);
  EXPECT_EQ(random.Range(0.3f, 0.3f), 0.3f);
  EXPECT_EQ(random.Range(-7.0f, -7.0f), -7.0f);
}

TEST(Random, ValueStaysInTheUnitInterval) {
  Random random(17);
  double sum = 0;
  constexpr int draws = 10000;
  for (int i = 0; i < draws; ++i) {
    float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    sum += value;
  }
  // The mean of 10000 even draws strays by about 0.003, so 0.02 catches a skewed mapping without
  // being tight.
  EXPECT_NEAR(sum / draws, 0.5, 0.02);
}

}  // namespace
}  // namespace tc
