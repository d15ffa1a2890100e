// The built-in default configuration, made ready from the shipped document:
// other systems' scopes removed, the four program groups added, names
// translated and the gesture library filled.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "core/config/config/config.h"

namespace tw::store {

// A program group appended to the defaults as the scope "group-" + id.
struct BuiltinGroup {
  std::string_view id;
  std::string_view name_key;
  std::string_view icon;
  std::span<const std::string_view> members;  // executable names
};

// browsers, code, office, chat, in this order.
std::span<const BuiltinGroup> builtin_groups();

// False for a scope whose `app.exe` is exactly one of the ten macOS bundle
// identifiers the shipped document carries; those never reach a Config.
bool default_scope_filter(const config::Scope& scope);

// The ready default. Takes no variant flag. Never fails: a document that
// does not parse stops the program with "内置配置必须能解析".
config::Config default_config();

}  // namespace tw::store
