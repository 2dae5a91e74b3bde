// Number texts: fixed decimals with a given decimal separator, and a minutes:seconds clock. They
// never consult the C locale, so a run formats the same everywhere.
#pragma once

#include <string>
#include <string_view>

namespace tc {

// `value` with `decimals` (0 to 3) digits after the separator, halves rounded away from zero, no
// digit grouping; "-0" comes out as "0".
std::string FormatFixed(double value, int decimals, std::string_view separator);
// Whole minutes within the hour and whole seconds within the minute of a span rounded to the
// millisecond, each as two digits: 125 → "02:05", 59.9996 → "01:00".
std::string FormatClock(double seconds);

}  // namespace tc
