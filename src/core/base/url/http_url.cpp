#include "core/base/url/http_url.h"

#include <algorithm>
#include <charconv>

namespace tw::url {

namespace {

bool allowed_byte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x21 && b != 0x7F && c != '#' && c != '@' && c != '\\';
}

bool host_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

std::optional<std::uint16_t> port_number(std::string_view digits) {
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint16_t port = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  if (ec != std::errc() || end != digits.data() + digits.size() || port == 0) return std::nullopt;
  return port;
}

}  // namespace

std::optional<HttpUrl> parse_http_url(std::string_view text) {
  if (!std::ranges::all_of(text, allowed_byte)) return std::nullopt;
  HttpUrl url;
  if (text.starts_with("https://")) {
    url.port = 443;
    url.secure = true;
    text.remove_prefix(8);
  } else if (text.starts_with("http://")) {
    url.port = 80;
    text.remove_prefix(7);
  } else {
    return std::nullopt;
  }
  const std::size_t slash = text.find('/');
  std::string_view authority = text.substr(0, slash);
  url.path = slash == std::string_view::npos ? std::string_view("/") : text.substr(slash);
  url.host = authority;
  if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    url.host = authority.substr(0, colon);
    const auto port = port_number(authority.substr(colon + 1));
    if (!port) return std::nullopt;
    url.port = *port;
  }
  if (url.host.empty() || !std::ranges::all_of(url.host, host_char)) return std::nullopt;
  return url;
}

}  // namespace tw::url
