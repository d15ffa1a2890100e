// Named text arguments and the filling of `{name}` placeholders in a message
// template. Which template a key gives is translate.h's job.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tw::i18n {

// One named argument of a message; numbers are formatted by the caller.
struct TextArg {
  std::string_view name;
  std::string_view value;
};

// Returns `tmpl` with each `{name}` replaced by the value of the first
// argument called `name`. The name runs to the first "}" (braces do not nest,
// so in "a{b}" it is "a{b"); an unknown name and a "{" with no "}" after it are
// copied unchanged; values are not scanned again.
std::string fill_placeholders(std::string_view tmpl, std::span<const TextArg> args);

}  // namespace tw::i18n
