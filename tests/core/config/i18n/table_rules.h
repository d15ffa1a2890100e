// The checks of the shipped translation tables against the key manifest
// src/core/config/i18n/keys.txt (generated once by tools/i18n/gen_keys.py),
// the list of tables that must be complete (complete.txt) and the texts that
// other parts of the program quote (fixed-texts.tsv). Shared by the table
// test and the script test, which needs ICU and is left out of cross builds.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/i18n/language.h"

namespace tw::i18n::table_rules {

using Names = std::set<std::string, std::less<>>;
using AllowedKeys = std::map<std::string, Names, std::less<>>;
// Key → text, for one language.
using FixedTexts = std::map<std::string, std::string, std::less<>>;

inline const std::filesystem::path kI18nDir =
    std::filesystem::path(TW_SOURCE_DIR) / "src/core/config/i18n";

std::string read_file(const std::filesystem::path& path);

// The lines of a file that are neither empty nor comments.
std::vector<std::string> lines_of(const std::filesystem::path& path);

struct Manifest {
  AllowedKeys placeholders;  // plain keys
  AllowedKeys plural_bases;
};

Manifest load_manifest();

// Every key a table of `lang` may hold, with its allowed placeholder names.
AllowedKeys allowed_keys(const Manifest& m, Language lang);

// The language codes of complete.txt.
Names complete_codes();

// fixed-texts.tsv: key, language code and text, tab-separated; the only
// escapes are a backslash before "n" (a line break) or before a backslash.
// Malformed lines are reported in `faults`.
struct FixedTable {
  std::map<std::string, FixedTexts, std::less<>> by_language;
  std::vector<std::string> faults;
};
FixedTable parse_fixed_texts(std::string_view text);

// Says why a text lacks the script its table needs, or nothing.
using ScriptRule = std::function<std::optional<std::string>(std::string_view text)>;

struct Rules {
  explicit Rules(const AllowedKeys& keys) : allowed(keys) {}

  const AllowedKeys& allowed;
  bool complete = false;
  const FixedTexts* fixed = nullptr;
  ScriptRule script;
  // With the en-US texts given, a text may equal its English one only for a
  // key of `same_as_english`, and keeps every placeholder the English text
  // uses (a listed "_one" form may drop them: "one file" needs no number).
  const FixedTexts* english = nullptr;
  const Names* same_as_english = nullptr;
};

// The faults of one table text, each as "file: `key`: reason".
std::vector<std::string> check_table(std::string_view file, std::string_view text,
                                     const Rules& rules);

std::string table_file_name(Language lang);

// Key → text of a table's string members; nothing when it does not parse.
std::optional<FixedTexts> table_texts(std::string_view text);

// The keys of src/core/config/i18n/same-as-en.<code>.txt: one per line, a
// tab and a note may follow; missing file, no keys.
Names same_as_english_keys(Language lang);

// The language whose code is exactly `code` ("zh-CN"), or nothing.
std::optional<Language> language_from_code(std::string_view code);

}  // namespace tw::i18n::table_rules
