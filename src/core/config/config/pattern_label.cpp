/*
 * Picks a gesture's display text from three sources in turn, stopping at the first that yields
 * one.
 */
#include "core/config/config/pattern_label.h"

#include "core/config/i18n/translate.h"

namespace tw::config {

std::string pattern_label(std::string_view name, std::span<const Step> pattern,
                          const StepDescriber& describer) {
  if (!name.empty()) return std::string(name);
  // Calling an empty std::function throws std::bad_function_call, so it is tested first.
  if (describer) {
    if (auto described = describer(pattern)) return std::move(*described);
  }
  constexpr std::string_view kDrawShape = "ui.pattern.draw_shape";
  return std::string(i18n::lookup_text(kDrawShape).value_or(kDrawShape));
}

}  // namespace tw::config
