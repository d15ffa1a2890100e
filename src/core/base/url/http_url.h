// Splitting a web address into what an HTTP client needs. Strict on
// purpose: anything unusual (credentials, fragments, odd host bytes) is
// refused rather than guessed at. Plain "http://" is accepted; callers
// decide whether a plain connection may carry what they send.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tw::url {

struct HttpUrl {
  std::string_view host;  // a slice of the input
  std::string_view path;  // a slice of the input from the first "/", or "/"
  std::uint16_t port = 0;
  bool secure = false;  // "https://"

  friend bool operator==(const HttpUrl&, const HttpUrl&) = default;
};

// "https://" or "http://" (lower case), a host of ASCII letters, digits, "-"
// and ".", an optional port 1-65535, and a path that keeps its query. No
// byte below 0x21 or 0x7F, no "#", "@" or "\" anywhere; otherwise nothing.
std::optional<HttpUrl> parse_http_url(std::string_view text);

}  // namespace tw::url
