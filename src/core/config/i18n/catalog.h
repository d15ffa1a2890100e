// The eleven translation tables with their fallback and plural rules: each
// table is built on first use, once, under concurrent callers. The functions
// that read the active language and the built-in tables are in translate.h.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/config/i18n/language.h"
#include "core/config/i18n/placeholder.h"
#include "core/config/i18n/table.h"

namespace tw::i18n {

class Catalog {
 public:
  // One JSON text per language, by index; the texts must outlive the catalog.
  using Texts = std::array<std::string_view, kLanguageCount>;
  explicit Catalog(const Texts& texts) : texts_(texts) {}
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  // The text of `key` in `lang`, else in the Simplified Chinese fallback, else
  // nothing. The view lives as long as the catalog; allocates nothing once
  // both tables are built.
  std::optional<std::string_view> lookup_text(Language lang, std::string_view key) const;

  // The message of `key` in `lang` with its placeholders filled from `args`.
  // A "count" argument that reads as an integer picks the plural form
  // (key_<category>, then key_other, then key, each in `lang` then in the
  // fallback); a key found nowhere gives the key text itself.
  std::string translate(Language lang, std::string_view key, std::span<const TextArg> args) const;

  // The table of `lang`, built on first use.
  const Table& table(Language lang) const;

  // How many tables have been built so far (each language at most once).
  std::size_t build_count() const { return builds_.load(); }

 private:
  Texts texts_;
  mutable std::array<std::once_flag, kLanguageCount> built_;
  mutable std::array<Table, kLanguageCount> tables_;
  mutable std::atomic<std::size_t> builds_{0};
};

}  // namespace tw::i18n
