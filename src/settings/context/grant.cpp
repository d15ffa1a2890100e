/*
 * Decides whether a page may call a shell operation: first by its area, then by exact name, origin
 * and window in the sorted grant.
 */
#include "settings/context/grant.h"

#include <algorithm>

namespace tw::settings {
namespace {

// The strict comparison also rejects duplicates.
constexpr bool sorted_and_unique() {
  for (std::size_t i = 1; i < kCommandGrant.size(); ++i) {
    if (!(kCommandGrant[i - 1].name < kCommandGrant[i].name)) return false;
  }
  return true;
}
static_assert(sorted_and_unique(), "the grant is looked up by binary search");

bool is_shell_operation(std::string_view op) {
  const auto dot = op.find('.');
  return dot != std::string_view::npos && dot + 1 < op.size() &&
         std::ranges::find(kShellAreas, op.substr(0, dot)) != kShellAreas.end();
}

}  // namespace

CallCheck check_call(std::string_view op, std::string_view window, std::string_view,
                     PageOrigin origin) {
  if (!is_shell_operation(op)) return CallCheck::kNotFound;
  // For "window.close" this lands on "window.current_monitor", so the name is compared again and
  // the answer is kNotAllowed; "foo.bar" has already left as kNotFound.
  const auto found = std::ranges::lower_bound(kCommandGrant, op, {}, &GrantedOperation::name);
  if (found == kCommandGrant.end() || found->name != op) return CallCheck::kNotAllowed;
  const GrantEntry& e = found->entry;
  return e.origin == origin && e.window == window ? CallCheck::kAllowed : CallCheck::kNotAllowed;
}

}  // namespace tw::settings
