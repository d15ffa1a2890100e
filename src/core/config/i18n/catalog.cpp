#include "core/config/i18n/catalog.h"

#include "core/config/i18n/plural.h"

namespace tw::i18n {

const Table& Catalog::table(Language lang) const {
  const std::size_t i = index_of(lang);
  std::call_once(built_[i], [&] {
    tables_[i] = Table::parse(texts_[i]);
    builds_.fetch_add(1);
  });
  return tables_[i];
}

std::optional<std::string_view> Catalog::lookup_text(Language lang, std::string_view key) const {
  if (auto text = table(lang).find(key)) return text;
  if (lang == kFallbackLanguage) return std::nullopt;
  return table(kFallbackLanguage).find(key);
}

std::string Catalog::translate(Language lang, std::string_view key,
                               std::span<const TextArg> args) const {
  std::optional<std::int64_t> count;
  for (const TextArg& arg : args) {
    if (arg.name == "count") {
      count = parse_count(arg.value);
      break;  // only the first "count" decides
    }
  }
  std::optional<std::string_view> tmpl;
  if (count) {
    const PluralCategory category = plural_category(lang, *count);
    std::string candidate;
    candidate.reserve(key.size() + sizeof "_other");
    candidate += key;
    candidate += '_';
    candidate += plural_suffix(category);
    tmpl = lookup_text(lang, candidate);
    if (!tmpl && category != PluralCategory::kOther) {
      candidate.resize(key.size() + 1);
      candidate += plural_suffix(PluralCategory::kOther);
      tmpl = lookup_text(lang, candidate);
    }
  }
  if (!tmpl) tmpl = lookup_text(lang, key);
  return fill_placeholders(tmpl.value_or(key), args);
}

}  // namespace tw::i18n
