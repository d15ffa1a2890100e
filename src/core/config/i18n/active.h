// The process-wide active interface language: one byte, read by every lookup
// and written without a lock. Index 11 is the settings interface's
// pseudo-locale "qps-ploc"; choosing a language from a setting is language.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/config/i18n/language.h"

namespace tw::i18n {

// The pseudo-locale index; `language_from_tag` never yields it.
inline constexpr std::uint8_t kPseudoLocaleIndex = 11;

// Makes `lang` the active language.
void set_active_language(Language lang);
// Stores a raw index as the settings program does (0-10 a language, 11 the
// pseudo-locale); a value above 11 is read back as 0.
void set_active_language_index(std::uint8_t index);

// The active index, 0-11 (Simplified Chinese, 0, until the first selection).
std::uint8_t active_language_index();
// The language whose tables and plural rules serve lookups: the pseudo-locale reads as English.
Language active_language();
// The active code: a language's code, or "qps-ploc" for the pseudo-locale.
std::string_view active_language_code();

}  // namespace tw::i18n
