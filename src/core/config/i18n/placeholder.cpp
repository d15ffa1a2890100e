#include "core/config/i18n/placeholder.h"

namespace tw::i18n {

std::string fill_placeholders(std::string_view tmpl, std::span<const TextArg> args) {
  std::string out;
  out.reserve(tmpl.size());
  while (true) {
    const std::size_t open = tmpl.find('{');
    if (open == std::string_view::npos) break;
    const std::size_t close = tmpl.find('}', open + 1);
    if (close == std::string_view::npos) break;
    out.append(tmpl.substr(0, open));
    const std::string_view name = tmpl.substr(open + 1, close - open - 1);
    const TextArg* found = nullptr;
    for (const TextArg& arg : args) {
      if (arg.name == name) {
        found = &arg;
        break;
      }
    }
    if (found != nullptr) {
      out.append(found->value);
    } else {
      out.append(tmpl.substr(open, close - open + 1));
    }
    tmpl.remove_prefix(close + 1);
  }
  out.append(tmpl);
  return out;
}

}  // namespace tw::i18n
