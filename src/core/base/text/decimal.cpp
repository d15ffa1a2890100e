#include "core/base/text/decimal.h"

#include "core/base/text/unicode.h"

namespace tw::text {

std::optional<std::uint64_t> number_after_key(std::string_view text, std::string_view key) {
  const std::size_t at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(at + key.size());
  const std::size_t line_end = rest.find_first_of("\r\n");
  if (line_end == std::string_view::npos) return std::nullopt;
  return parse_decimal<std::uint64_t>(trim_white_space(rest.substr(0, line_end)));
}

}  // namespace tw::text
