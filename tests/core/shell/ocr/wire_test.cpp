#include "core/shell/ocr/wire.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::ocr {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Stands in for the entry decoder: an entry is its payload as text.
std::string as_text(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

std::vector<std::string> entries(std::vector<std::uint8_t> message) {
  return result_entries(message, as_text);
}

TEST(OcrWire, ResultEntriesUpToTheFirstMalformedField) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> message;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"empty", {}, {}},
      {"id then two entries", {0x08, 0x2A, 0x1A, 2, 'a', 'b', 0x1A, 1, 'c'}, {"ab", "c"}},
      {"last entry truncated", {0x1A, 1, 'a', 0x1A, 5, 'x'}, {"a"}},
      {"entry as varint", {0x18, 0x07}, {""}},
      {"entry as fixed32, others skipped", {0x09, 1, 2, 3, 4, 5, 6, 7, 8, 0x1D, 1, 2, 3, 4}, {""}},
      {"group start stops", {0x1A, 1, 'a', 0x0B, 0x1A, 1, 'b'}, {"a"}},
      {"wire type 7 stops", {0x1F, 0x1A, 1, 'b'}, {}},
      {"truncated fixed64", {0x1A, 1, 'a', 0x19, 1, 2, 3}, {"a"}},
      {"truncated key", {0x1A, 1, 'a', 0x9A}, {"a"}},
      // Ten key bytes are allowed while the tenth ends the number...
      {"ten-byte key", {0x9A, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 1, 'z'}, {"z"}},
      // ...a tenth byte that still continues it is not.
      {"eleven-byte key", {0x9A, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, {}},
  };
  for (const Case& c : cases)
    EXPECT_THAT(entries(c.message), ElementsAreArray(c.entries)) << c.name;

  // A length of 2^64 - 1 must not wrap the position back into the message.
  const std::vector<std::uint8_t> huge{0x1A, 1,    'a',  0x1A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x1A, 1,    'b'};
  EXPECT_THAT(entries(huge), ElementsAre("a"));
}

TEST(OcrWire, FieldsCarryNumberAndValue) {
  // Field 2 = 300 as varint, field 5 fixed32 0x04030201, field 2^29 - 1 of fixed64.
  const std::vector<std::uint8_t> message{0x10, 0xAC, 0x02, 0x2D, 1, 2, 3, 4, 0xF9, 0xFF, 0xFF,
                                          0xFF, 0x0F, 8,    7,    6, 5, 4, 3, 2,    1};
  std::vector<std::pair<std::uint32_t, std::uint64_t>> seen;
  walk_fields(message, [&](const WireField& f) { seen.emplace_back(f.number, f.value); });
  EXPECT_THAT(seen, ElementsAre(std::pair<std::uint32_t, std::uint64_t>{2, 300},
                                std::pair<std::uint32_t, std::uint64_t>{5, 0x04030201},
                                std::pair<std::uint32_t, std::uint64_t>{(1u << 29) - 1,
                                                                        0x0102030405060708}));
}

}  // namespace
}  // namespace tw::ocr
