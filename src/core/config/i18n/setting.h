// The interface language chosen at process start from the configuration
// file's `settings.language` and the user's preferred UI languages.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "core/config/i18n/language.h"

namespace tw::i18n {

// The `settings.language` string of the configuration file at `path`, after
// any leading U+FEFF. Empty when the file is unreadable, not UTF-8, not JSON,
// or not shaped as an object whose "settings" object has a string "language".
std::string read_language_setting(const std::filesystem::path& path);

// Chooses the language from the file's setting and `ui_languages` (most
// preferred first), makes it the active language and returns it. Never fails.
Language init_language(const std::filesystem::path& path,
                       std::span<const std::string> ui_languages);

}  // namespace tw::i18n
