#include "core/config/library/patterns.h"

#include <algorithm>

namespace tw::library {

// Step's member-wise equality is exactly the pattern rule.
bool patterns_equal(std::span<const config::Step> a, std::span<const config::Step> b) {
  return std::ranges::equal(a, b);
}

bool pattern_contains(std::span<const config::Step> pattern, const config::Step& step) {
  return std::ranges::find(pattern, step) != pattern.end();
}

}  // namespace tw::library
