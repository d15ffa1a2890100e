#include "core/config/i18n/translate.h"

#include "core/config/i18n/active.h"
#include "core/config/i18n/detail/embedded_tables.h"

namespace tw::i18n {

namespace {

Catalog::Texts builtin_texts() {
  Catalog::Texts texts{};
  // A language whose file is missing keeps an empty text, so an empty table.
  for (const detail::EmbeddedFile& file : detail::embedded_tables()) {
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
      if (file.stem == language_code(static_cast<Language>(i))) texts[i] = file.bytes;
    }
  }
  return texts;
}

}  // namespace

const Catalog& builtin_catalog() {
  static const Catalog catalog(builtin_texts());
  return catalog;
}

std::optional<std::string_view> lookup_text(std::string_view key) {
  return builtin_catalog().lookup_text(active_language(), key);
}

std::string translate(std::string_view key, std::span<const TextArg> args) {
  return builtin_catalog().translate(active_language(), key, args);
}

}  // namespace tw::i18n
