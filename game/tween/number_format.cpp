#include "game/tween/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tc {

namespace {

// The digits of a whole number held in a double, exactly, however large.
std::string WholeDigits(double whole) {
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), whole, std::chars_format::fixed, 0);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatFixed(double value, int decimals, std::string_view separator) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  decimals = std::clamp(decimals, 0, 3);
  // Scaling a float-sized value by 10^decimals is exact in a double, so std::round (halves away
  // from zero) sees true halves.
  double scaled = std::round(value * std::pow(10.0, decimals));
  bool negative = scaled < 0;
  std::string digits = WholeDigits(std::abs(scaled));
  if (decimals > 0) {
    if (digits.size() <= static_cast<size_t>(decimals)) {
      digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<size_t>(decimals), separator);
  }
  return (negative ? "-" : "") + digits;
}

std::string FormatClock(double seconds) {
  if (!std::isfinite(seconds)) seconds = 0;
  // Far beyond any clock the game shows, and safely inside the integer range.
  seconds = std::clamp(seconds, -1e12, 1e12);
  auto milliseconds = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
  bool negative = milliseconds < 0;
  if (negative) milliseconds = -milliseconds;
  std::int64_t totalSeconds = milliseconds / 1000;
  int minutes = static_cast<int>((totalSeconds / 60) % 60);
  int wholeSeconds = static_cast<int>(totalSeconds % 60);
  char buffer[16];
  buffer[0] = static_cast<char>('0' + minutes / 10);
  buffer[1] = static_cast<char>('0' + minutes % 10);
  buffer[2] = ':';
  buffer[3] = static_cast<char>('0' + wholeSeconds / 10);
  buffer[4] = static_cast<char>('0' + wholeSeconds % 10);
  return (negative ? "-" : "") + std::string(buffer, 5);
}

}  // namespace tc
