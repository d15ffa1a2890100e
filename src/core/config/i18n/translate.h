// Message lookup in the active language over the built-in tables: what the
// command line, engine and settings program call to show any text.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/config/i18n/catalog.h"
#include "core/config/i18n/placeholder.h"

namespace tw::i18n {

// The catalog of the tables built into the program, made on first use.
const Catalog& builtin_catalog();

// The text of `key` in the active language, else Simplified Chinese, else
// nothing (callers then show the key). Borrowed for the life of the process;
// allocates nothing once the tables are built.
std::optional<std::string_view> lookup_text(std::string_view key);

// The message of `key` in the active language with plural choice by the
// "count" argument and `{name}` filling; the key text itself when no table has it.
std::string translate(std::string_view key, std::span<const TextArg> args = {});
inline std::string translate(std::string_view key, std::initializer_list<TextArg> args) {
  return translate(key, std::span<const TextArg>(args.begin(), args.size()));
}

}  // namespace tw::i18n
