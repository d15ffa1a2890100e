#include "core/shell/update/pending.h"

#include "core/base/version/version_text.h"

namespace tw::update {

std::optional<std::string> pending_update_version(const UpdateState& state,
                                                  std::string_view running) {
  if (!state.latest) return std::nullopt;
  const auto latest = version::parse_version_text(*state.latest);
  if (!latest) return std::nullopt;
  // A build whose own version is unreadable offers any readable release.
  if (const auto current = version::parse_version_text(running); current && !(*latest > *current)) {
    return std::nullopt;
  }
  if (state.ignored == state.latest) return std::nullopt;
  return state.latest;
}

}  // namespace tw::update
