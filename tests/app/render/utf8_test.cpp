// UTF-8 decoding for the font: good sequences of every length, and malformed bytes as U+FFFD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/font.h"

namespace tc {
namespace {

std::vector<std::uint32_t> Decode(std::string_view text) {
  std::vector<std::uint32_t> codepoints;
  for (size_t i = 0; i < text.size();) codepoints.push_back(NextCodepoint(text, i));
  return codepoints;
}

TEST(Utf8, DecodesGoodSequencesAndReadsEachMalformedByteAsReplacement) {
  struct Case {
    std::string text;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"A", {0x41}},
      {"\xC3\xA9", {0xE9}},
      {"\xD0\x96", {0x416}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      // Cut short by the end of the text.
      {"a\xE2\x82", {0x61, 0xFFFD, 0xFFFD}},
      // A lead byte whose sequence breaks off: the next byte starts afresh.
      {"\xC3"
       "A",
       {0xFFFD, 0x41}},
      // A lone continuation byte, and a byte that leads nothing.
      {"\x80\xFF", {0xFFFD, 0xFFFD}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace tc
