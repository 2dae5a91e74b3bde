// Slips: now and then a person takes a worse way or goal than the best one it knows of, drawn from
// the run's seed. The perfect bot's never happen.
#pragma once

#include "engine/platform/random.h"

namespace tc {

class Slips {
 public:
  Slips() = default;
  explicit Slips(Random& random) : _random(&random) {}
  // The perfect bot's.
  static Slips& None();

  // Whether this choice goes the worse way; `rate` of them do.
  bool Slip(float rate);
  // How far a slip goes: a draw from `least` to `most`.
  float Amount(float least, float most);

 private:
  Random* _random = nullptr;
};

}  // namespace tc
