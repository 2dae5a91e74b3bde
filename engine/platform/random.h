// Random: a seeded generator that gives the same sequence for a seed on every compiler and platform.
#pragma once

#include <array>
#include <cstdint>

namespace tc {

class Random {
 public:
  // Where the sequence stands: a generator made from it goes on from there. Never all zero.
  using State = std::array<std::uint64_t, 4>;

  explicit Random(std::uint64_t seed);
  static Random FromState(const State& state);
  const State& GetState() const { return _state; }

  // Integers from minInclusive up to but not including maxExclusive; max <= min gives min.
  std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
  // Floats from minInclusive to maxInclusive, both ends included.
  float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1], both ends included.
  float Value();
  std::uint64_t NextBits();

 private:
  double UnitInclusive();

  // xoshiro256**: small, fast and fully specified, unlike the standard distributions.
  Random() = default;

  State _state{};
};

}  // namespace tc
