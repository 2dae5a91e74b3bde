#include "engine/platform/random.h"

#include <algorithm>

namespace tc {

namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

}  // namespace

Random::Random(std::uint64_t seed) {
  // SplitMix64 spreads any seed, zero included, over a state that is never all zero.
  for (std::uint64_t& word : _state) word = SplitMix64(seed);
}

Random Random::FromState(const State& state) {
  Random random;
  random._state = state;
  return random;
}

std::uint64_t Random::NextBits() {
  std::uint64_t result = RotateLeft(_state[1] * 5, 7) * 9;
  std::uint64_t shifted = _state[1] << 17;
  _state[2] ^= _state[0];
  _state[3] ^= _state[1];
  _state[1] ^= _state[2];
  _state[0] ^= _state[3];
  _state[2] ^= shifted;
  _state[3] = RotateLeft(_state[3], 45);
  return result;
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
  // Draws below the threshold would make the low remainders more likely than the rest.
  std::uint64_t threshold = (0 - span) % span;
  std::uint64_t bits = NextBits();
  while (bits < threshold) bits = NextBits();
  return std::int32_t(std::int64_t(minInclusive) + std::int64_t(bits % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // Worked in double so that wide ranges neither overflow nor round past their ends.
  double low = minInclusive;
  double value = low + (double(maxInclusive) - low) * UnitInclusive();
  auto [lowest, highest] = std::minmax(minInclusive, maxInclusive);
  return std::clamp(float(value), lowest, highest);
}

float Random::Value() { return float(UnitInclusive()); }

double Random::UnitInclusive() {
  // 53 bits over 2^53 - 1 steps: 0 and 1 are both exactly reachable.
  constexpr double steps = double((std::uint64_t(1) << 53) - 1);
  return double(NextBits() >> 11) / steps;
}

}  // namespace tc
