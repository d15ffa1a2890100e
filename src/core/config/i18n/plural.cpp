#include "core/config/i18n/plural.h"

#include <array>

#include "core/base/text/decimal.h"
#include "core/base/text/unicode.h"

namespace tw::i18n {

namespace {

enum class PluralRule : std::uint8_t {
  kOtherOnly,       // zh, ja, ko
  kOneIsOne,        // en, es, de, it
  kZeroOrOneIsOne,  // fr, pt
  kEastSlavic,      // ru
};

constexpr std::array<PluralRule, kLanguageCount> kRules = {
    PluralRule::kOtherOnly,       // zh-CN
    PluralRule::kOtherOnly,       // zh-TW
    PluralRule::kOneIsOne,        // en-US
    PluralRule::kOneIsOne,        // es-ES
    PluralRule::kZeroOrOneIsOne,  // fr-FR
    PluralRule::kOneIsOne,        // de-DE
    PluralRule::kOtherOnly,       // ja-JP
    PluralRule::kZeroOrOneIsOne,  // pt-BR
    PluralRule::kEastSlavic,      // ru-RU
    PluralRule::kOneIsOne,        // it-IT
    PluralRule::kOtherOnly,       // ko-KR
};

constexpr std::array<std::string_view, 4> kSuffixes = {"one", "few", "many", "other"};
static_assert(kSuffixes.size() == static_cast<std::size_t>(PluralCategory::kOther) + 1);

PluralCategory east_slavic(std::int64_t n) {
  // C++ remainders truncate, so every negative count lands on "many".
  const std::int64_t mod10 = n % 10;
  const std::int64_t mod100 = n % 100;
  if (mod10 == 1 && mod100 != 11) return PluralCategory::kOne;
  if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return PluralCategory::kFew;
  return PluralCategory::kMany;
}

}  // namespace

std::string_view plural_suffix(PluralCategory category) {
  return kSuffixes[static_cast<std::size_t>(category)];
}

PluralCategory plural_category(Language lang, std::int64_t n) {
  switch (kRules[index_of(lang)]) {
    case PluralRule::kOtherOnly:
      return PluralCategory::kOther;
    case PluralRule::kOneIsOne:
      return n == 1 ? PluralCategory::kOne : PluralCategory::kOther;
    case PluralRule::kZeroOrOneIsOne:
      return n == 0 || n == 1 ? PluralCategory::kOne : PluralCategory::kOther;
    case PluralRule::kEastSlavic:
      return east_slavic(n);
  }
  return PluralCategory::kOther;
}

std::optional<std::int64_t> parse_count(std::string_view value) {
  return text::parse_decimal<std::int64_t>(text::trim_white_space(value));
}

}  // namespace tw::i18n
