#include "core/config/i18n/active.h"

#include <atomic>

namespace tw::i18n {

namespace {

std::atomic<std::uint8_t> g_active{0};

std::uint8_t normalise(std::uint8_t index) {
  return index > kPseudoLocaleIndex ? 0 : index;
}

}  // namespace

void set_active_language(Language lang) {
  g_active.store(static_cast<std::uint8_t>(lang), std::memory_order_relaxed);
}

void set_active_language_index(std::uint8_t index) {
  g_active.store(index, std::memory_order_relaxed);
}

std::uint8_t active_language_index() {
  return normalise(g_active.load(std::memory_order_relaxed));
}

Language active_language() {
  const std::uint8_t index = active_language_index();
  // The pseudo texts are the web interface's; C++ texts fall back to English.
  return index == kPseudoLocaleIndex ? Language::kEnUs : static_cast<Language>(index);
}

std::string_view active_language_code() {
  const std::uint8_t index = active_language_index();
  return index == kPseudoLocaleIndex ? "qps-ploc" : language_code(static_cast<Language>(index));
}

}  // namespace tw::i18n
