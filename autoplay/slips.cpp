/*
 * Turns draws from a borrowed generator into slips; without one, none happen.
 */
#include "autoplay/slips.h"

namespace tc {

Slips& Slips::None() {
  static Slips none;
  return none;
}

bool Slips::Slip(float rate) { return _random && _random->Value() < rate; }

// Without a generator, this returns `least`, not zero.
float Slips::Amount(float least, float most) { return _random ? _random->Range(least, most) : least; }

}  // namespace tc
