#include "engine/builtin/builtin_seam.h"

#include <utility>

namespace tw::engine {

std::optional<config::Action> handle_builtin_action(Engine&, config::Action action,
                                                    const std::optional<TargetWindow>&,
                                                    const vars::Variables&, std::int32_t,
                                                    std::int32_t) {
  return action;
}

}  // namespace tw::engine
