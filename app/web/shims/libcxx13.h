// What Debian's emscripten 3.1.6 lacks in its libc++ 13 and the game's code uses: floating-point
// to_chars/from_chars (declared, never defined there), std::bit_cast (libc++ 14 brings it) and the
// std::ranges algorithms the game calls (all_of, any_of, none_of, find, stable_sort). Force-included into every web
// translation unit (and nowhere else), so engine and game keep one source for both platforms. The conversions go
// through the C library, whose printf and strtod round correctly, so a number reads and prints the same as on the
// desktop.
#pragma once

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <type_traits>

namespace tc::web_shim {

inline std::to_chars_result PrintFixed(char* first, char* last, double value, int precision) {
  int length = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*f", precision, value);
  if (length < 0 || length >= last - first) return {last, std::errc::value_too_large};
  return {first + length, std::errc()};
}

// strtod accepts more than from_chars does (leading blanks, a '+', hex digits after "0x"); those
// read as no number here, as they do there.
template <typename Number>
std::from_chars_result Read(const char* first, const char* last, Number& out) {
  if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+') {
    return {first, std::errc::invalid_argument};
  }
  std::string text(first, last);
  std::size_t digits = text[0] == '-' ? 1 : 0;
  // "0x1" is a zero followed by other text to from_chars.
  if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
    text.resize(digits + 1);
  }
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  // Too large for the type: from_chars reports it and leaves the value alone.
  bool overflow =
      (errno == ERANGE && std::isinf(value)) || (std::isfinite(value) && !std::isfinite(static_cast<Number>(value)));
  if (overflow) return {stop, std::errc::result_out_of_range};
  out = static_cast<Number>(value);
  return {stop, std::errc()};
}

}  // namespace tc::web_shim

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value, chars_format, int precision) {
  return tc::web_shim::PrintFixed(first, last, value, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
  return to_chars(first, last, static_cast<double>(value), format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return tc::web_shim::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return tc::web_shim::Read(first, last, value);
}

// The compiler's own builtin, which libc++ 14 wraps the same way.
template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

namespace ranges {

// The whole-range forms of the <algorithm> calls the game makes, as function objects like the real ones.
struct AllOf {
  template <typename Range, typename Predicate>
  bool operator()(Range&& range, Predicate predicate) const {
    return std::all_of(std::begin(range), std::end(range), predicate);
  }
};
struct AnyOf {
  template <typename Range, typename Predicate>
  bool operator()(Range&& range, Predicate predicate) const {
    return std::any_of(std::begin(range), std::end(range), predicate);
  }
};
struct NoneOf {
  template <typename Range, typename Predicate>
  bool operator()(Range&& range, Predicate predicate) const {
    return std::none_of(std::begin(range), std::end(range), predicate);
  }
};
struct Find {
  template <typename Range, typename Value>
  auto operator()(Range&& range, const Value& value) const {
    return std::find(std::begin(range), std::end(range), value);
  }
};
struct StableSort {
  template <typename Range, typename Compare = std::less<>>
  auto operator()(Range&& range, Compare compare = {}) const {
    std::stable_sort(std::begin(range), std::end(range), compare);
    return std::end(range);
  }
};
inline constexpr AllOf all_of{};
inline constexpr AnyOf any_of{};
inline constexpr NoneOf none_of{};
inline constexpr Find find{};
inline constexpr StableSort stable_sort{};

}  // namespace ranges

}  // namespace std
