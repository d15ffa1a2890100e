/*
 * Checks a strict http and https URL parser. Accepted text is split into host, path, port and a
 * flag for https; anything out of the ordinary gives nullopt instead of being repaired.
 */
#include "core/base/url/http_url.h"

#include <gtest/gtest.h>

namespace tw::url {
namespace {

TEST(HttpUrl, SplitsSchemeHostPortAndPath) {
  struct Case {
    std::string_view text;
    HttpUrl url;
  };
  // A missing port becomes 443 or 80 by scheme, and a missing path becomes "/". Host case is kept,
  // and percent escapes and non-ASCII bytes in the path stay as written.
  const Case cases[] = {
      {"https://api.example.org", {"api.example.org", "/", 443, true}},
      {"http://h:8080/p?q", {"h", "/p?q", 8080, false}},
      {"https://Up-1.x:65535/", {"Up-1.x", "/", 65535, true}},
      {"http://h/a:b/%20\xc3\xa9", {"h", "/a:b/%20\xc3\xa9", 80, false}},  // ":" after the host
  };
  for (const Case& c : cases) {
    const auto url = parse_http_url(c.text);
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(*url, c.url) << c.text;
    // Slices of the input, nothing copied or decoded.
    EXPECT_TRUE(url->host.data() >= c.text.data() &&
                url->host.data() < c.text.data() + c.text.size());
  }
}

TEST(HttpUrl, RefusesEverythingUnusual) {
  // The row with an embedded NUL states its length, 11, because a view built from the literal
  // alone would end before the NUL. Ports 0 and 65536 lie just outside the accepted range.
  const std::string_view invalid[] = {
      "",
      "https://",
      "https://a b",
      "https://a\tb",
      "https://a\x7f",
      std::string_view("https://a\0b", 11),
      "https://h/#top",
      "https://user@h/",
      "https://h\\x",
      "HTTPS://h",
      "Http://h",
      "ftp://h",
      "https:/h",
      "https://h:0",
      "https://h:65536",
      "https://h:",
      "https://:80",
      "https://h:80:81",
      "https://h:+80",
      "https://h:8a",
      "https://my_host",
      "https://h%41",
      "https:///p",
  };
  for (std::string_view text : invalid) EXPECT_EQ(parse_http_url(text), std::nullopt) << text;
}

}  // namespace
}  // namespace tw::url
