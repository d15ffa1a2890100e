// Plural categories of the interface languages and the reading of a "count"
// argument. Choosing the candidate keys is translate.h's job.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/config/i18n/language.h"

namespace tw::i18n {

enum class PluralCategory : std::uint8_t { kOne, kFew, kMany, kOther };

// "one", "few", "many", "other": the key suffix after "_".
std::string_view plural_suffix(PluralCategory category);

// The category of count `n` in `lang` (Russian counts below zero are "many",
// French and Portuguese ones are "other").
PluralCategory plural_category(Language lang, std::int64_t n);

// Reads a count argument: white space trimmed, then a signed 64-bit decimal
// with an optional "+" or "-". Anything else ("1.0", "1e0", "-", "") is no count.
std::optional<std::int64_t> parse_count(std::string_view value);

}  // namespace tw::i18n
