#include "core/os/location/environment.h"

#include "core/base/text/utf8.h"

namespace tw::location {

bool switch_on(const EnvLookup& env, std::string_view name) {
  const std::optional<std::string> value = env(name);
  return value && *value == "1";
}

std::optional<std::string> expand_env_refs(std::string_view text, const EnvLookup& env) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t open = text.find('%');
    if (open == std::string_view::npos) {
      out += text;
      break;
    }
    out += text.substr(0, open);
    std::size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view name = text.substr(open + 1, close - open - 1);
    if (name.empty()) {
      out += '%';
    } else {
      std::optional<std::string> value = env(name);
      if (!value || !text::validate_utf8(*value)) return std::nullopt;
      out += *value;
    }
    text.remove_prefix(close + 1);
  }
  return out;
}

}  // namespace tw::location
