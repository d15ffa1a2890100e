#include "labs/runtime/exclusion.h"

#include "core/base/text/unicode.h"

namespace tw::labs {

namespace {

void drop_suffixes(std::string& text, std::string_view suffix) {
  while (text.ends_with(suffix)) text.resize(text.size() - suffix.size());
}

}  // namespace

std::string app_key(std::string_view name) {
  name = text::trim_white_space(name);
  while (name.ends_with('/')) name.remove_suffix(1);
  if (const auto cut = name.find_last_of("/\\"); cut != std::string_view::npos) {
    name.remove_prefix(cut + 1);
  }
  std::string key = text::lower_case(name);
  drop_suffixes(key, ".exe");
  drop_suffixes(key, ".app");
  return key;
}

bool is_excluded_app(std::span<const std::string> entries, std::string_view program) {
  const std::string p = app_key(program);
  for (const std::string& entry : entries) {
    const std::string e = app_key(entry);
    if (e.empty()) continue;
    if (p == e) return true;
    if (p.size() > e.size() && p.ends_with(e) && p[p.size() - e.size() - 1] == '.') return true;
  }
  return false;
}

}  // namespace tw::labs
