#include "core/shell/tray/text_limits.h"

#include <algorithm>

namespace tw::tray {

std::u16string_view fit_field(std::u16string_view text, std::size_t field_units) {
  if (field_units == 0) return {};
  std::size_t n = std::min(text.size(), field_units - 1);
  const auto is_high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
  if (n < text.size() && n > 0 && is_high(text[n - 1])) --n;
  return text.substr(0, n);
}

std::size_t copy_to_field(std::u16string_view text, std::span<char16_t> field) {
  if (field.empty()) return 0;
  const std::u16string_view fit = fit_field(text, field.size());
  std::copy(fit.begin(), fit.end(), field.begin());
  field[fit.size()] = u'\0';
  return fit.size();
}

}  // namespace tw::tray
