/*
 * Pins the built-in configuration text to exact byte and character counts, valid UTF-8 and the
 * JSON writer's layout, so an edit that changes its length has to update the counts here.
 */
#include "core/config/schema/default_document.h"

#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "core/base/text/utf8.h"

namespace tw::schema {
namespace {

std::size_t count_chars(std::string_view utf8) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted, so a three-byte character adds
  // 1.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(DefaultDocument, IsTheShippedTextByteForByte) {
  std::string_view text = default_config_text();
  EXPECT_EQ(text.size(), 36268u);
  EXPECT_EQ(count_chars(text), 35804u);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_TRUE(text::validate_utf8(text).has_value());
  auto value = json::parse(text);
  ASSERT_TRUE(value.has_value()) << value.error().text();
  // The writer's own layout: writing the value back gives the same text.
  EXPECT_EQ(json::to_pretty(*value) + "\n", text);
}

}  // namespace
}  // namespace tw::schema
