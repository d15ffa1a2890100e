/*
 * Turns a request path into a file's bytes and the headers that go with them. answer_request
 * decodes the path, tries up to four keys in the file source and takes the content type from the
 * key that matched; for an HTML key it also has policy_with_hashes extend the policy. No state is
 * kept between calls.
 */
#include "settings/context/answer.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/base/text/ascii.h"

namespace tw::settings {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kContentTypes = {{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".css", "text/css"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
}};

// A broken escape stays as it is: the key then simply misses.
std::string percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must be present, so a trailing "%4" is copied as it stands. "%2F" gives 2 * 16 +
    // 15 = 47, a slash, and decoded text is not scanned again.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = text::hex_digit_value(text[i + 1]);
      const int lo = text::hex_digit_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string_view content_type(std::string_view key) {
  const auto dot = key.rfind('.');
  // In "/a.b/c" the last dot belongs to a folder name, so the key has no extension.
  if (dot == std::string_view::npos || key.find('/', dot) != std::string_view::npos) {
    return "application/octet-stream";
  }
  const std::string ext = text::ascii_lower(key.substr(dot));
  for (const auto& [suffix, type] : kContentTypes) {
    if (ext == suffix) return type;
  }
  return "application/octet-stream";
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string policy_with_hashes(std::string_view policy,
                               const std::vector<std::string_view>& hashes) {
  std::vector<std::string> directives;
  for (std::size_t start = 0; start <= policy.size();) {
    const auto end = std::min(policy.find(';', start), policy.size());
    const std::string_view d = trimmed(policy.substr(start, end - start));
    if (!d.empty()) directives.emplace_back(d);
    // For "a;b" start goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
    start = end + 1;
  }
  if (!hashes.empty()) {
    auto script = std::ranges::find_if(directives, [](const std::string& d) {
      // The space in the prefix keeps script-src-elem from matching.
      return d == "script-src" || d.starts_with("script-src ");
    });
    if (script == directives.end()) {
      // A new script-src takes the place of default-src for scripts, so without 'self' the page's
      // own script files would be blocked. The iterator is taken again because emplace_back may
      // reallocate.
      directives.emplace_back("script-src");
      script = directives.end() - 1;
    }
    if (script->find(" 'self'") == std::string::npos) *script += " 'self'";
    for (std::string_view h : hashes) *script += " " + std::string(h);
  }
  std::string out;
  for (const std::string& d : directives) {
    if (!out.empty()) out += "; ";
    out += d;
  }
  return out;
}

std::optional<PageAnswer> answer_request(const FileSource& files, std::string_view path,
                                         std::string_view policy) {
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = percent_decoded(path);
  if (decoded.starts_with('/')) decoded.erase(0, 1);
  if (decoded.empty()) decoded = "index.html";

  // A request for "/about" tries "/about", "/about.html", "/about/index.html" and then
  // "/index.html".
  const std::array<std::string, 4> tries = {"/" + decoded, "/" + decoded + ".html",
                                            "/" + decoded + "/index.html", "/index.html"};
  for (const std::string& key : tries) {
    auto body = files.get(key);
    if (!body) continue;
    // The type follows the matched key: a missing "/logo.png" is answered with the page as
    // text/html.
    PageAnswer answer{.body = std::move(*body), .content_type = content_type(key)};
    if (key.ends_with(".html")) {
      answer.content_security_policy = policy_with_hashes(policy, files.hash_sources(key));
    }
    return answer;
  }
  return std::nullopt;
}

}  // namespace tw::settings
