/*
 * Feeds small documents to parse_xml and checks the element tree it returns, or the reason it
 * gives for refusing one. The accepted document mixes the forms a reader must tell apart, while
 * each refused one is matched by part of its error text.
 */
#include "platform/toast/xml_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using ::testing::HasSubstr;
using tw::testing::ErrText;
using tw::testing::IsOk;

TEST(XmlReader, ReadsElementsAttributesInOrderAndResolvesReferences) {
  auto doc = parse_xml(
      "<?xml version=\"1.0\"?><!-- c --><toast a='1' b=\"x &amp; &lt;y&gt; &quot;&apos;\">"
      "<text>A&#38;B &#x4E2D;</text><br/><![CDATA[<raw>]]><?pi data?></toast>\n");
  ASSERT_THAT(doc, IsOk());
  EXPECT_EQ(doc->name, "toast");
  ASSERT_EQ(doc->attributes.size(), 2u);
  EXPECT_EQ(doc->attributes[0].first, "a");
  // The references are resolved once, after the value is delimited, so &quot; does not end the
  // double-quoted value.
  EXPECT_EQ(doc->attributes[1].second, "x & <y> \"'");
  const auto kids = doc->elements();
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(kids[0]->inner_text(), "A&B 中");
  EXPECT_EQ(kids[1]->name, "br");
  // Only the root's own text counts, not that of its children. The CDATA section stays literal,
  // and the comment and processing instruction add nothing.
  EXPECT_EQ(doc->inner_text(), "<raw>");
}

TEST(XmlReader, RefusesDocumentsThatAreNotWellFormed) {
  // Each document is paired with a piece of the expected error. "&" alone and "& b;" differ
  // because the later semicolon makes the second one read as a reference with a bad name.
  const struct {
    const char* doc;
    const char* why;
  } kCases[] = {
      {"", "no root element"},
      {"<a>", "not closed"},
      {"<a></b>", "does not match"},
      {"<a><b></a></b>", "does not match"},
      {"<a>&</a>", "'&' without a reference"},
      {"<a>& b;</a>", "unknown or invalid reference"},
      {"<a>&nbsp;</a>", "unknown or invalid reference"},
      {"<a>&#0;</a>", "unknown or invalid reference"},
      {"<a>x < y</a>", "bad element name"},
      {"<a b=\"<\"/>", "'<' in an attribute value"},
      {"<a b=1/>", "unquoted attribute"},
      {"<a b=\"1\" b=\"2\"/>", "attribute given twice"},
      {"<a b=\"1\"c=\"2\"/>", "separated by white space"},
      {"<a/><b/>", "content after the root element"},
      {"text<a/>", "text outside the root element"},
      {"<a>]]></a>", "']]>' in text"},
      {"<a><!-- x -- y --></a>", "'--' inside a comment"},
      {"<!DOCTYPE a><a/>", "document type declarations"},
      {"<a>\x01</a>", "character not allowed"},
      {"<a>\xC3\x28</a>", "not UTF-8"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.doc);
    EXPECT_THAT(parse_xml(c.doc), ErrText(HasSubstr(c.why)));
  }
}

// All 300 elements are closed properly, so depth is the only ground for refusal.
TEST(XmlReader, RefusesRunawayNesting) {
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<a>";
  for (int i = 0; i < 300; ++i) deep += "</a>";
  EXPECT_THAT(parse_xml(deep), ErrText(HasSubstr("nested too deeply")));
}

}  // namespace
}  // namespace tw::platform
