// GCC 12 warns of std::function members inside <regex> that are set before
// use (a false maybe-uninitialized under the sanitizer build's -O1).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "support/pattern.h"

#include <regex>

namespace tw::testing {

bool fully_matches(std::string_view text, const std::string& pattern) {
  return std::regex_match(text.begin(), text.end(), std::regex(pattern));
}

}  // namespace tw::testing
