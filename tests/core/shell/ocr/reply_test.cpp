#include "core/shell/ocr/reply.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::ocr {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;

void append(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}

Bytes length_field(std::uint8_t tag, const Bytes& payload) {
  Bytes out{tag, static_cast<std::uint8_t>(payload.size())};
  append(out, payload);
  return out;
}

Bytes fixed32(std::uint8_t field, float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  return {static_cast<std::uint8_t>(field << 3 | 5), static_cast<std::uint8_t>(bits),
          static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16),
          static_cast<std::uint8_t>(bits >> 24)};
}

Bytes line(const std::string& text, float l, float t, float r, float b) {
  Bytes out = length_field(0x12, Bytes(text.begin(), text.end()));
  append(out, fixed32(5, l));
  append(out, fixed32(6, t));
  append(out, fixed32(7, r));
  append(out, fixed32(8, b));
  return out;
}

TEST(OcrReply, RequestBytes) {
  EXPECT_THAT(encode_ocr_request(1, "C:\\t\\a.png"),
              ElementsAre(0x08, 0x01, 0x12, 10, 'C', ':', '\\', 't', '\\', 'a', '.', 'p', 'n', 'g',
                          0x32, 0x06, 0x08, 0x01, 0x10, 0x01, 0x18, 0x00));
  const Bytes big = encode_ocr_request(300, "");
  EXPECT_EQ(big,
            (Bytes{0x08, 0xAC, 0x02, 0x12, 0x00, 0x32, 0x06, 0x08, 0x01, 0x10, 0x01, 0x18, 0x00}));
}

TEST(OcrReply, StatusIsReadyOnlyForANonZeroNumberInField1) {
  struct Case {
    const char* name;
    Bytes body;
    bool ready;
  };
  const Case cases[] = {
      {"field 1 = 1", {0x08, 0x01}, true},
      {"field 1 = 0", {0x08, 0x00}, false},
      {"none", {0x10, 0x01}, false},
      {"length-delimited", {0x0A, 0x01, 0x01}, false},
      {"fixed32 non-zero", {0x0D, 1, 0, 0, 0}, true},
      {"after a malformed field", {0x0F, 0x08, 0x01}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode_ocr_status(c.body), c.ready);
  }
}

TEST(OcrReply, EntryTakesTextAndFloatBits) {
  const TextSegment s = decode_ocr_entry(line("Hi", 1.5F, -2.0F, 30.25F, 40.0F));
  EXPECT_EQ(s, (TextSegment{"Hi", 1.5F, -2.0F, 30.25F, 40.0F}));

  // A varint's low 32 bits are the bits; a length-delimited box edge is 0;
  // invalid UTF-8 becomes U+FFFD; a malformed field ends the walk.
  Bytes odd = length_field(0x12, {'a', 0xFF});
  append(odd, {0x28, 0x80, 0x80, 0x80, 0xFC, 0x13});  // 0x13F800000 → low bits 1.0f
  append(odd, length_field(0x32, {1, 2, 3, 4}));
  append(odd, {0x3B});  // a group: stops here
  append(odd, fixed32(8, 9.0F));
  EXPECT_EQ(decode_ocr_entry(odd), (TextSegment{"a\xEF\xBF\xBD", 1.0F, 0, 0, 0}));
}

TEST(OcrReply, ResponseGivesLinesOrACode) {
  Bytes result = length_field(0x1A, line("one", 0, 0, 5, 5));
  append(result, length_field(0x1A, line("two", 0, 9, 5, 14)));

  Bytes with_lines{0x08, 0x07};
  append(with_lines, length_field(0x1A, result));
  const OcrReply ok = decode_ocr_reply(with_lines);
  EXPECT_EQ(ok.request, 7U);
  ASSERT_TRUE(ok.result.has_value());
  ASSERT_EQ(ok.result->size(), 2U);
  EXPECT_EQ((*ok.result)[1].text, "two");

  struct Case {
    const char* name;
    Bytes body;
    std::uint64_t request;
    std::expected<std::size_t, std::int32_t> lines;
  };
  Bytes later_wins{0x08, 0x02};
  append(later_wins, length_field(0x1A, result));
  append(later_wins, length_field(0x1A, {}));
  Bytes code_and_lines{0x08, 0x02, 0x10, 0x03};
  append(code_and_lines, length_field(0x1A, result));
  const Case cases[] = {
      {"code 3", {0x08, 0x05, 0x10, 0x03}, 5, std::unexpected(3)},
      {"neither", {0x08, 0x05}, 5, std::unexpected(-1)},
      {"result without lines", {0x08, 0x05, 0x1A, 0x00}, 5, 0},
      {"the last result counts", later_wins, 2, 0},
      {"a code beats lines", code_and_lines, 2, std::unexpected(3)},
      {"negative code", {0x10, 0xFE, 0xFF, 0xFF, 0xFF, 0x0F}, 0, std::unexpected(-2)},
      {"length-delimited id and code count 0", {0x0A, 0x00, 0x12, 0x00, 0x1A, 0x00}, 0, 0},
      {"malformed before the result", {0x08, 0x05, 0x1A, 0x09, 0x00}, 5, std::unexpected(-1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OcrReply r = decode_ocr_reply(c.body);
    EXPECT_EQ(r.request, c.request);
    EXPECT_EQ(r.result.has_value(), c.lines.has_value());
    if (r.result && c.lines) {
      EXPECT_EQ(r.result->size(), *c.lines);
    } else if (!r.result && !c.lines) {
      EXPECT_EQ(r.result.error(), c.lines.error());
    }
  }
}

}  // namespace
}  // namespace tw::ocr
