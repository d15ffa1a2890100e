#include "win/seams/launch_app.h"

#include "core/os/log/log.h"

namespace tw::win {

void launch_app(const config::LaunchApp&) {
  log_line("launch_app actions are not available in this build");
}

}  // namespace tw::win
