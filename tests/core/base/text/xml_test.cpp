#include "core/base/text/xml.h"

#include <gtest/gtest.h>

namespace tw::text {
namespace {

TEST(XmlEscape, ReplacesTheFourMarkupCharactersAmpersandFirst) {
  struct Case {
    std::string_view in, want;
  };
  const Case cases[] = {
      {"", ""},
      {"plain text, it's fine", "plain text, it's fine"},
      {"a & b", "a &amp; b"},
      {"<b>\"x\"</b>", "&lt;b&gt;&quot;x&quot;&lt;/b&gt;"},
      // An entity already in the text is escaped again, not passed through.
      {"&lt;", "&amp;lt;"},
      {"中文 & ünï", "中文 &amp; ünï"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(xml_escape(c.in), c.want);
  }
}

}  // namespace
}  // namespace tw::text
