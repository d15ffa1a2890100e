#include "core/action/vars/expand.h"

#include <array>

#include "core/base/text/unicode.h"

namespace tw::vars {

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

void append_percent_byte(std::string& out, unsigned char byte) {
  out += '%';
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Characters never valid in a URL; left raw they would let a selected
// "address" carry extra arguments or quoting to the browser's command line.
bool is_never_in_url(unsigned char c) {
  constexpr std::string_view kUnsafe = " \"<>\\^`{|}";
  return c < 0x20 || c == 0x7F || kUnsafe.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string expand(std::string_view text, const Variables& variables,
                   const ValueTransform* transform) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('%', i);
    if (open == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, open - i));
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) {
      out.append(text.substr(open));
      break;
    }
    const auto it = variables.find(text.substr(open + 1, close - open - 1));
    if (it == variables.end()) {
      // The closing '%' may open the next reference.
      out += '%';
      i = open + 1;
      continue;
    }
    if (transform != nullptr) {
      out += (*transform)(it->second, text.substr(0, open));
    } else {
      out += it->second;
    }
    i = close + 1;
  }
  return out;
}

bool is_web_address(std::string_view text) {
  return text.starts_with("http://") || text.starts_with("https://") || text.starts_with("www.");
}

}  // namespace

std::string expand_variables(std::string_view text, const Variables& variables) {
  return expand(text, variables, nullptr);
}

std::string expand_variables(std::string_view text, const Variables& variables,
                             const ValueTransform& transform) {
  return expand(text, variables, &transform);
}

std::string percent_encode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c)) {
      out += ch;
    } else {
      append_percent_byte(out, c);
    }
  }
  return out;
}

std::string expand_url_template(std::string_view url_template, const Variables& variables) {
  const auto selected = variables.find(kSelectedText);
  if (selected == variables.end()) return expand_variables(url_template, variables);

  if (text::trim_white_space(url_template) == kSelectedTextRef) {
    const std::string_view address = text::trim_white_space(selected->second);
    if (is_web_address(address)) {
      std::string out = address.starts_with("www.") ? "https://" : "";
      for (char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (is_never_in_url(c)) {
          append_percent_byte(out, c);
        } else {
          out += ch;
        }
      }
      return out;
    }
  }

  // Each stretch between selection references is expanded on its own, so the
  // encoded selection is never rescanned for references.
  const std::string encoded = percent_encode(selected->second);
  std::string out;
  std::size_t i = 0;
  while (true) {
    const std::size_t ref = url_template.find(kSelectedTextRef, i);
    out += expand_variables(url_template.substr(i, ref - i), variables);
    if (ref == std::string_view::npos) break;
    out += encoded;
    i = ref + kSelectedTextRef.size();
  }
  return out;
}

}  // namespace tw::vars
