#include "win/seams/lua.h"

#include "core/os/log/log.h"

namespace tw::win {

void run_lua_action(std::string, const std::optional<TargetWindow>&, std::int32_t, std::int32_t) {
  log_line("Lua actions are not available in this build");
}

}  // namespace tw::win
